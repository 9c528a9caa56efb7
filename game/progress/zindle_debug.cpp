#include "game/progress/zindle_debug.h"

#include "engine/engine.h"
#include "engine/platform/log.h"

namespace game {

engine::Ref<ZindleDebug> ZindleDebug::instance;

void ZindleDebug::Awake() {
  if (instance) return;
  instance = engine::Ref<ZindleDebug>(this);
  engine().DontDestroyOnLoad(&gameObject());
}

void ZindleDebug::log(const std::string& debutStatement) {
  engine::Log::Info(debutStatement);
}

}  // namespace game
