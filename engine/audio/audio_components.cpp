/*
 * Lets scene loading turn a JSON string into a shared clip, and registers AudioSource under its
 * scene name. The codec's lookups go through AudioClips, so a scene may name either a registered
 * clip or a synthesiser preset.
 */
#include "engine/audio/audio_components.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"

namespace engine {
namespace {

class AudioClipCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "audio clip"; }
  bool Read(const nlohmann::json& v, void* field, LoadContext&, std::string& error) const override {
    // `field` may be null: the value is then only checked and nothing is written.
    auto* out = static_cast<std::shared_ptr<const AudioClip>*>(field);
    // Null and the empty string both mean no clip, which is a valid value.
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) {
      if (out) out->reset();
      return true;
    }
    if (!v.is_string()) {
      error = std::string("expected audio clip name, got ") + v.type_name();
      return false;
    }
    const std::string& name = v.get_ref<const std::string&>();
    // Checking only asks whether the clip exists; building makes (or shares) it.
    if (!AudioClips::Exists(name)) {
      error = "unknown audio clip \"" + name + "\"";
      return false;
    }
    if (out) *out = AudioClips::Get(name);
    return true;
  }
};

}  // namespace

template <>
const FieldCodec& CodecFor<std::shared_ptr<const AudioClip>>() {
  static const AudioClipCodec codec;
  return codec;
}

void RegisterAudioComponents() {
  ComponentRegistry::Get().Register<AudioSource>("AudioSource");
}

}  // namespace engine
