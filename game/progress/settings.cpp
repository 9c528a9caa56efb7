#include "game/progress/settings.h"

namespace game {

engine::Ref<Settings> Settings::instance;

void Settings::Awake() {
  instance = this;
}

float Settings::CurrentSensitivity() {
  return instance ? instance->sensitivity() : kDefaultSensitivity;
}

bool Settings::CurrentHorizontalRemoteOrientation() {
  return instance && instance->horizontalRemoteOrientation();
}

}  // namespace game
