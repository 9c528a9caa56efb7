/*
 * Reads each clip at a fractional cursor, adds the result into a mono sum and copies that across
 * the channels. Publish merges the new voice list with the old one by ascending id, so a surviving
 * id carries its cursor into the next table; Render then advances those cursors in place.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MixVoices(std::span<MixVoice> voices, std::span<float> out, int channels, int sampleRate) {
  if (channels < 1) channels = 1;
  const size_t frames = out.size() / static_cast<size_t>(channels);
  std::fill(out.begin(), out.end(), 0.0f);
  if (sampleRate <= 0) return;

  // Sum every voice into the first channel of each frame, then spread and clamp.
  for (MixVoice& v : voices) {
    if (v.finished || !v.clip || !(v.rate > 0)) continue;
    const std::span<const float> s = v.clip->samples();
    const size_t n = s.size();
    if (n == 0) {
      v.finished = !v.loop;
      continue;
    }
    const double length = static_cast<double>(n);
    // Clip samples per output frame: a 24000 Hz clip at rate 1 into 48000 Hz output steps 0.5.
    const double step = static_cast<double>(v.rate) * v.clip->sampleRate() / sampleRate;
    double c = v.cursor;
    if (c < 0) c = 0;
    if (c >= length) {
      if (!v.loop) {
        v.finished = true;
        continue;
      }
      c = std::fmod(c, length);
    }
    for (size_t f = 0; f < frames; ++f) {
      const size_t i = static_cast<size_t>(c);
      const float frac = static_cast<float>(c - static_cast<double>(i));
      const float a = s[i];
      // After the last sample a loop interpolates towards its first one, which keeps the seam
      // smooth; other voices head for 0.
      const float b = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      out[f * channels] += (a + (b - a) * frac) * v.gain;
      c += step;
      if (c >= length) {
        if (!v.loop) {
          v.finished = true;
          break;
        }
        // A step can exceed a short clip's length, so one subtraction may not be enough: with
        // length 3, cursor 7.5 becomes 1.5.
        c = std::fmod(c, length);
      }
    }
    v.cursor = c;
  }

  for (size_t f = 0; f < frames; ++f) {
    float* frame = &out[f * channels];
    const float m = std::clamp(frame[0], -1.0f, 1.0f);
    for (int ch = 0; ch < channels; ++ch) frame[ch] = m;
  }
}

AudioMixer::AudioMixer(int sampleRate, int channels) {
  SetFormat(sampleRate, channels);
}

void AudioMixer::SetFormat(int sampleRate, int channels) {
  sampleRate_ = std::max(1, sampleRate);
  channels_ = std::max(1, channels);
}

void AudioMixer::Publish(std::vector<Voice>& voices) {
  // The single forward pass below needs both lists ascending by id.
  std::sort(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) { return a.id < b.id; });
  nextMix_.clear();
  nextMix_.reserve(voices.size());
  size_t old = 0;
  for (const Voice& v : voices) {
    while (old < voices_.size() && voices_[old].id < v.id) ++old;
    MixVoice m;
    if (old < voices_.size() && voices_[old].id == v.id) {
      m = mix_[old];
    } else if (v.clip) {
      m.cursor = std::max(0.0, v.start) * v.clip->sampleRate();
    }
    m.clip = v.clip.get();
    m.rate = v.rate;
    m.gain = v.gain;
    m.loop = v.loop;
    nextMix_.push_back(m);
  }
  // Both tables swap together because mix_ points at clips that voices_ keeps alive.
  voices_.swap(voices);
  mix_.swap(nextMix_);
}

void AudioMixer::Render(std::span<float> out) {
  MixVoices(mix_, out, channels_, sampleRate_);
}

size_t AudioMixer::soundingCount() const {
  return static_cast<size_t>(
      std::count_if(mix_.begin(), mix_.end(), [](const MixVoice& m) { return !m.finished; }));
}

}  // namespace engine
