/*
 * Builds clips either with their samples at once or around a maker function, which the header's
 * Ensure runs through MakeNow when samples, or an unknown shape, are first asked for.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <utility>

namespace engine {

// length_ is declared after samples_ and sampleRate_, so it divides the moved-in sample count by
// the clamped rate, never by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)),
      length_(static_cast<double>(samples_.size()) / sampleRate_) {}

AudioClip::AudioClip(std::string name, Maker make) : name_(std::move(name)), make_(std::move(make)) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make)
    : name_(std::move(name)),
      make_(std::move(make)),
      shapeKnown_(true),
      knownCount_(sampleCount),
      sampleRate_(std::max(1, sampleRate)),
      length_(static_cast<double>(sampleCount) / sampleRate_) {}

void AudioClip::MakeNow() const {
  Samples made = make_();
  if (shapeKnown_) {
    // Rate and length were read already (perhaps by another thread): only the samples.
    made.samples.resize(knownCount_, 0.0f);
    samples_ = std::move(made.samples);
    return;
  }
  sampleRate_ = std::max(1, made.sampleRate);
  samples_ = std::move(made.samples);
  // Uses the clamped rate: 22050 samples at 44100 give 0.5 seconds, and no samples give 0.
  length_ = static_cast<double>(samples_.size()) / sampleRate_;
}

}  // namespace engine
