/*
 * Keeps the playheads of a source's clip and its one-shots in engine time and describes them as
 * voices for the mixer. Play and PlayOneShot start a sound and register the source with the
 * AudioSystem through SyncRegistration; Advance then moves the playheads and CollectVoices reports
 * them. The mixer keeps its own position for a voice id it already knows, so code that makes a
 * playhead jump or resume must also take a new id.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// A playhead this close to the end counts as at the end, so that frame times summed in
// floating point end a clip on the frame where they add up to its length.
constexpr double kEndTolerance = 1e-6;

}  // namespace

// The system was given a raw pointer to this source, so it must drop it before the memory goes.
AudioSource::~AudioSource() {
  if (system_) system_->Remove(this);
}

uint64_t AudioSource::CurrentFrame() const {
  return engine().time().frameCount();
}

// Setting the same clip again returns early and does not interrupt it. One-shots hold their own
// clips and are untouched.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (playing_) {
    playing_ = false;
    time_ = 0;
    SyncRegistration();
  }
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
  pitch_ = std::max(pitch, 0.0f);
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio: " + gameObject().name() + ": cannot play \"" + clip_->name() +
                 "\", the source is not active and enabled");
    return;
  }
  playing_ = true;
  paused_ = false;
  time_ = 0;
  // A new id makes a restart begin at 0 in the mixer, where the old id would carry on from its
  // position.
  voiceId_ = engine().audio()->NextVoiceId();
  startFrame_ = CurrentFrame();
  SyncRegistration();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  oneShots_.clear();
  SyncRegistration();
}

void AudioSource::Pause() {
  if (active()) paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // The device dropped the paused voices; new ids make it pick them up at the playheads.
  if (playing_) voiceId_ = engine().audio()->NextVoiceId();
  for (OneShot& s : oneShots_) s.voiceId = engine().audio()->NextVoiceId();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio: " + gameObject().name() + ": cannot play \"" + clip->name() +
                 "\", the source is not active and enabled");
    return;
  }
  oneShots_.push_back(OneShot{std::move(clip), std::max(volumeScale, 0.0f), 0,
                              engine().audio()->NextVoiceId(), CurrentFrame()});
  SyncRegistration();
}

bool AudioSource::isPlaying() const {
  return active() && !paused_;
}

void AudioSource::SetTime(double seconds) {
  const double length = clip_ ? clip_->length() : 0;
  // The playhead stops just short of the end: for a 0.5 s clip, SetTime(2) gives 0.499999. Without
  // a clip it is 0.
  time_ = std::clamp(seconds, 0.0, std::max(0.0, length - kEndTolerance));
  if (playing_) voiceId_ = engine().audio()->NextVoiceId();
}

void AudioSource::Advance(float unscaledDt) {
  if (paused_) return;
  const uint64_t frame = CurrentFrame();
  const double step = static_cast<double>(unscaledDt) * std::max(pitch_, 0.0f);
  // A sound started during this frame has not yet sounded for any of it.
  if (playing_ && startFrame_ != frame) {
    const double length = clip_ ? clip_->length() : 0;
    time_ += step;
    if (time_ >= length - kEndTolerance) {
      // Needs a length above 0, as fmod by 0 gives NaN; an empty looping clip therefore stops.
      if (loop_ && length > 0) {
        // The remainder keeps the overshoot: in a 0.5 s clip, 0.49 + 0.02 wraps to 0.01. A
        // playhead just under the end is not changed by fmod, so the next line sends it to 0.
        time_ = std::fmod(time_, length);
        if (time_ >= length - kEndTolerance) time_ = 0;
      } else {
        playing_ = false;
        time_ = 0;
      }
    }
  }
  for (OneShot& s : oneShots_)
    if (s.startFrame != frame) s.time += step;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length() - kEndTolerance; });
}

void AudioSource::CollectVoices(std::vector<AudioMixer::Voice>& out, float gain) const {
  if (paused_) return;
  const float level = std::clamp(volume_, 0.0f, 1.0f) * gain;
  const float rate = std::max(pitch_, 0.0f);
  if (playing_ && clip_) out.push_back({voiceId_, clip_, time_, rate, level, loop_});
  for (const OneShot& s : oneShots_)
    out.push_back({s.voiceId, s.clip, s.time, rate, level * s.volumeScale, false});
}

// Must follow any change to playing_ or oneShots_ made outside Advance.
void AudioSource::SyncRegistration() {
  if (!active()) paused_ = false;  // nothing left to resume
  if (active()) {
    if (!system_)
      if (AudioSystem* sys = engine().audio()) sys->Add(this);
  } else if (system_) {
    system_->Remove(this);
  }
}

void AudioSource::Awake() {
  // Authored values arrive unchecked.
  SetVolume(volume_);
  SetPitch(pitch_);
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

// The playhead is lost here, so enabling the source again never resumes a sound; with playOnAwake
// it starts from 0.
void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
