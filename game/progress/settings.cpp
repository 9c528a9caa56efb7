#include "game/progress/settings.h"

namespace game {

engine::Singleton<Settings> Settings::instance;

void Settings::Awake() {
  instance.TakeNewest(this);
}

float Settings::CurrentSensitivity() {
  return instance ? instance->sensitivity() : kDefaultSensitivity;
}

bool Settings::CurrentHorizontalRemoteOrientation() {
  return instance && instance->horizontalRemoteOrientation();
}

}  // namespace game
