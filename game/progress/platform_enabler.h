// Switches one scene object on or off when its scene is created, by lists of platforms:
// every entry of `enableOnPlatforms` that matches the running device switches
// `objectToDisable` on, then every entry of `disableOnPlatforms` that matches switches it
// off (so a platform in both lists ends off; one in neither leaves the object as the
// scene made it).
//
// Matching: on Android, `Android` matches a phone or tablet and `AndroidTV` a TV box,
// asking the system anew for each such entry; the other values never match there.
// Elsewhere the value naming the build target matches and the Android values never do.
//
// A scene file must name `objectToDisable`. Acts once, at creation (Awake); main thread.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/ref.h"
#include "game/progress/android_helper.h"

namespace game {

class PlatformEnabler : public engine::Component {
 public:
  enum class Platform : int { Android = 0, iOS = 1, AppleTV = 2, WebGL = 3, StandAlone = 4, AndroidTV = 5 };

  // Authored: enableOnPlatforms, disableOnPlatforms, objectToDisable.
  static void DeclareFields(engine::FieldList<PlatformEnabler>& f);

  std::vector<Platform> enableOnPlatforms;
  std::vector<Platform> disableOnPlatforms;
  engine::Ref<engine::GameObject> objectToDisable;

  // Whether `entry` names `device`.
  static bool Matches(Platform entry, const DeviceInfo& device);
  // Runs both lists against `device` (Awake does it with RunningDevice()).
  void Apply(const DeviceInfo& device);

 protected:
  void Awake() override;
};

}  // namespace game

template <>
const engine::FieldCodec& engine::CodecFor<game::PlatformEnabler::Platform>();
