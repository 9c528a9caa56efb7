// The debug-print object: writes the tvOS save path's lines to the engine log.
//
// The first ZindleDebug created becomes `instance` and survives scene loads; a later one
// does not replace it and is left alone. Scene content (an object of the first scene).
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"

namespace game {

class ZindleDebug : public engine::Component {
 public:
  static engine::Singleton<ZindleDebug> instance;

  // Writes the text to the engine log as an information line.
  void log(const std::string& debutStatement);

 protected:
  void Awake() override;
};

}  // namespace game
