#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)),
      length_(static_cast<double>(samples_.size()) / sampleRate_) {}

AudioClip::AudioClip(std::string name, Maker make) : name_(std::move(name)), make_(std::move(make)) {}

void AudioClip::MakeNow() const {
  Samples made = make_();
  sampleRate_ = std::max(1, made.sampleRate);
  samples_ = std::move(made.samples);
  length_ = static_cast<double>(samples_.size()) / sampleRate_;
}

}  // namespace engine
