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
  if (withDevice) OpenDevice();
}

AudioSystem::~AudioSystem() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to return
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sounds keep time silently");
    return;
  }
  audioSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  want.userdata = &mixer_;
  SDL_AudioSpec have{};
  // The format stays float32 (SDL converts if the hardware wants another); rate, channel
  // count and buffer size are whatever the device offers.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (id == 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); sounds keep time silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
    return;
  }
  device_ = id;
  mixer_.SetFormat(have.freq, have.channels);  // the device is still paused: nothing renders yet
  SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::Update(float unscaledDt) {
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
