#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/log.h"

namespace engine {
namespace {

void SDLCALL DeviceCallback(void* userdata, Uint8* stream, int len) {
  // SDL holds the device lock around this call, so Publish cannot run meanwhile.
  auto* mixer = static_cast<AudioMixer*>(userdata);
  mixer->Render(std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / sizeof(float)));
}

}  // namespace

AudioSystem::AudioSystem(bool withDevice) {
  if (withDevice) StartOpening();
}

AudioSystem::~AudioSystem() {
  if (opening_) FinishOpening();                    // so that a device opened meanwhile is closed below
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to return
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

// Opens the device paused (see StartOpening) and notes what it got in `o`.
void AudioSystem::OpenDevice(Opening* o, AudioMixer* mixer) {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  want.userdata = mixer;
  SDL_AudioSpec have{};
  // The format stays float32 (SDL converts if the hardware wants another); rate, channel
  // count and buffer size are whatever the device offers. The device opens paused, so
  // the callback does not run until the main thread has set the mixer's format.
  o->device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (o->device == 0) {
    o->error = SDL_GetError();
    // The driver stops here, beside the start, and not at exit: stopping it can wait on
    // its threads (ALSA's device watcher sleeps a tenth of a second at a time). This
    // touches no reference count; the subsystem's own quit at the end finds the driver
    // stopped and has nothing left to do.
    SDL_AudioQuit();
  } else {
    o->sampleRate = have.freq;
    o->channels = have.channels;
  }
  o->done.store(true, std::memory_order_release);
}

void AudioSystem::StartOpening() {
  // The subsystem starts here, on the main thread, like every other SDL subsystem: SDL's
  // reference counts are not guarded against other threads. Picking the driver is quick;
  // opening the device is the opener's. (Starting the driver on the opener as well was
  // measured slower: it loads its libraries and talks to the display while the window
  // does the same.)
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sounds keep time silently");
    return;
  }
  audioSubsystem_ = true;
  opening_ = std::make_unique<Opening>();
  Opening* o = opening_.get();
  AudioMixer* mixer = &mixer_;
#if defined(__EMSCRIPTEN__)
  // A page has no threads to spare, and the browser's audio may only be started from the
  // page's own thread: the device opens here (the page's click to start unpauses it).
  OpenDevice(o, mixer);
#else
  o->thread = std::thread([o, mixer] { OpenDevice(o, mixer); });
#endif
}

void AudioSystem::FinishOpening() {
  if (opening_->thread.joinable()) opening_->thread.join();
  std::unique_ptr<Opening> o = std::move(opening_);
  if (o->device == 0) {
    Log::Warning("Audio: no sound device (" + o->error + "); sounds keep time silently");
    return;
  }
  device_ = o->device;
  mixer_.SetFormat(o->sampleRate, o->channels);  // the device is still paused: nothing renders yet
  SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::WaitForDevice() {
  if (opening_) FinishOpening();
}

void AudioSystem::Update(float unscaledDt) {
  if (opening_ && opening_->done.load(std::memory_order_acquire)) FinishOpening();
  const float dt = unscaledDt > 0 ? unscaledDt : 0;
  for (AudioSource* s : sources_) s->Advance(dt);
  std::erase_if(sources_, [](AudioSource* s) {
    if (s->active()) return false;
    s->system_ = nullptr;
    return true;
  });
  if (device_ != 0) Publish();
}

void AudioSystem::CollectVoices(std::vector<AudioMixer::Voice>& out) const {
  for (const AudioSource* s : sources_) s->CollectVoices(out, masterVolume_ * groupVolume(s->group()));
}

void AudioSystem::Publish() {
  snapshot_.clear();
  CollectVoices(snapshot_);
  // Lazy clips make their samples now, before the device sees them: making one takes
  // tens of milliseconds and allocates, which in the callback would leave the device
  // silent that long while holding the lock this thread then waits on. A clip that
  // another thread is still making is waited for here, the device playing on.
  for (const AudioMixer::Voice& v : snapshot_)
    if (v.clip) v.clip->samples();
  SDL_LockAudioDevice(device_);
  mixer_.Publish(snapshot_);
  SDL_UnlockAudioDevice(device_);
  // The previous set came back: its clips are released here, on the main thread.
  snapshot_.clear();
}

size_t AudioSystem::deviceVoiceCount() const {
  if (device_ == 0) return 0;
  SDL_LockAudioDevice(device_);
  const size_t n = mixer_.voiceCount();
  SDL_UnlockAudioDevice(device_);
  return n;
}

size_t AudioSystem::deviceSoundingCount() const {
  if (device_ == 0) return 0;
  SDL_LockAudioDevice(device_);
  const size_t n = mixer_.soundingCount();
  SDL_UnlockAudioDevice(device_);
  return n;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::groupVolume(AudioGroup group) const {
  return groupVolumes_[group == AudioGroup::Music ? 1 : 0];
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
  groupVolumes_[group == AudioGroup::Music ? 1 : 0] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
  source->system_ = this;
}

void AudioSystem::Remove(AudioSource* source) {
  std::erase(sources_, source);
  source->system_ = nullptr;
}

}  // namespace engine
