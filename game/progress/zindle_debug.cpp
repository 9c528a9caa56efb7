/*
 * Claims the shared instance when the object awakes and forwards text to the engine log.
 */
#include "game/progress/zindle_debug.h"

#include "engine/engine.h"
#include "engine/platform/log.h"

namespace game {

engine::Singleton<ZindleDebug> ZindleDebug::instance;

void ZindleDebug::Awake() {
  if (!instance.TakeIfFirst(this)) return;
  // Reached only by the object that took the instance.
  engine().DontDestroyOnLoad(&gameObject());
}

void ZindleDebug::log(const std::string& debutStatement) {
  engine::Log::Info(debutStatement);
}

}  // namespace game
