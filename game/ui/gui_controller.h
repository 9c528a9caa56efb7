// The heads-up display: for now the two texts in which the level statistics (Stats)
// show the level time and the collectable count or global score.
//
// The first HUD created becomes `instance`; a later one destroys its own scene object
// at creation (deferred to the end of the frame, like every destroy). The HUD belongs to
// its scene: when the scene goes, `instance` reads empty until the next scene's HUD.
//
// The texts are world-space TextRenderers, normally children of the HUD object. With
// `followCamera` set, the HUD object keeps itself on the main camera's view every frame:
// it moves to the camera's x/y and scales by the camera's orthographicSize divided by
// `referenceSize`, so children placed for a camera of that size stay where they were
// put on the screen whatever the camera does.
//
// Main thread only. Stats shows and hides the time text's object and writes both texts.
#pragma once

#include "engine/render/text_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"

namespace game {

class GUIController : public engine::Component {
 public:
  // Authored: collectablesText, timeText, followCamera, referenceSize.
  static void DeclareFields(engine::FieldList<GUIController>& f);

  // The scene's HUD; empty when the scene has none.
  static engine::Singleton<GUIController> instance;

  // Collectables count ("3/13") in a level, the global score in an overworld hub.
  engine::Ref<engine::TextRenderer> collectablesText;
  // The level time ("01:23:40"); its object is hidden in an overworld hub.
  engine::Ref<engine::TextRenderer> timeText;
  bool followCamera = true;
  // The camera orthographicSize (half height, world units) the children are laid out for.
  float referenceSize = 5;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FollowCamera();
};

}  // namespace game
