/*
 * Each list entry is tested by Matches against one DeviceInfo, and a match switches the object at
 * once. Awake supplies the running device, while Apply takes its device from the caller, so the
 * same rules can be run for another one.
 */
#include "game/progress/platform_enabler.h"

namespace game {

void PlatformEnabler::DeclareFields(engine::FieldList<PlatformEnabler>& f) {
  f.Field("enableOnPlatforms", &PlatformEnabler::enableOnPlatforms)
      .Field("disableOnPlatforms", &PlatformEnabler::disableOnPlatforms)
      .Field("objectToDisable", &PlatformEnabler::objectToDisable)
      .Required();
}

bool PlatformEnabler::Matches(Platform entry, const DeviceInfo& device) {
  const BuildTarget target = device.target();
  if (target == BuildTarget::Android) {
    if (entry == Platform::Android) return !device.IsAndroidTv();
    if (entry == Platform::AndroidTV) return device.IsAndroidTv();
    return false;
  }
  // Android builds have returned by now, so the two Android values can only fail to match here.
  switch (entry) {
    case Platform::iOS:
      return target == BuildTarget::iOS;
    case Platform::AppleTV:
      return target == BuildTarget::AppleTV;
    case Platform::WebGL:
      return target == BuildTarget::WebGL;
    case Platform::StandAlone:
      return target == BuildTarget::StandAlone;
    case Platform::Android:
    case Platform::AndroidTV:
      return false;
  }
  return false;
}

void PlatformEnabler::Apply(const DeviceInfo& device) {
  engine::GameObject* o = objectToDisable.Get();
  // An empty reference ends the call before either list is looked at.
  if (!o) return;
  for (Platform p : enableOnPlatforms)
    if (Matches(p, device)) o->SetActive(true);
  for (Platform p : disableOnPlatforms)
    if (Matches(p, device)) o->SetActive(false);
}

void PlatformEnabler::Awake() {
  Apply(RunningDevice());
}

}  // namespace game

// The numbers repeat those of Platform: a new value needs a pair here as well as a case in
// Matches.
template <>
const engine::FieldCodec& engine::CodecFor<game::PlatformEnabler::Platform>() {
  static const std::shared_ptr<const FieldCodec> codec = MakeEnumCodec(
      {{"Android", 0}, {"iOS", 1}, {"AppleTV", 2}, {"WebGL", 3}, {"StandAlone", 4}, {"AndroidTV", 5}});
  return *codec;
}
