// The start point of a level scene: marks where balls spawn, plays the spawn-in effect,
// and puts a ball back into play 0.2 s of game time after it is handed over (after every
// death, after every scene load, and when a ball is first added).
//
// The start point created last is `instance`; it is not cleared when its scene ends.
// A scene portal may move `nextSpawnPosition` onto itself, so that the next spawn (and
// only the next) happens there.
//
// At creation, when the run has no game manager yet (the scene was opened on its own), it
// copies `debugGameManagerTemplate`, whose game manager becomes the run's, and one frame
// later adds a debug ball through that copy's player list. It also switches off the
// marker's sprite so the marker is not seen in play.
//
// The respawn and the delayed add are timed sequences of this component: they run on
// game time (standing still while paused) and end with the start point's scene.
// Units: world units. Main thread only; AddBall may be called from any callback.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/singleton.h"
#include "engine/scene/template.h"
#include "engine/time/sequence.h"

namespace engine {
class Transform;
}

namespace game {

class MultiplayerController;

class StartController : public engine::Component {
 public:
  // Authored: spawnIn, debugGameManagerTemplate.
  static void DeclareFields(engine::FieldList<StartController>& f);

  // The start point of the current level scene (the one created last).
  static engine::Singleton<StartController> instance;

  // The spawn-in effect, copied at every spawn.
  engine::TemplateRef spawnIn;
  // The game manager object with its sibling components, copied when the scene starts
  // without a game manager.
  engine::TemplateRef debugGameManagerTemplate;
  // The marker's position, taken at creation.
  engine::Vec3 spawnPosition;
  // Where the next spawn happens; spawnPosition again after each spawn.
  engine::Vec3 nextSpawnPosition;

  // Starts the respawn sequence for the ball whose node is `ball`.
  void AddBall(engine::Transform& ball);
  // The respawn: wait 0.2 s; SpawnIn(); move the ball to nextSpawnPosition (keeping its
  // z); the game manager's segment reset ("You died" and the ball-death event); show the
  // ball; nextSpawnPosition back to spawnPosition. A ball destroyed during the wait is
  // skipped, the rest still happens. Its original name is `_AddBall`, but C++
  // reserves names that begin with an underscore and a capital.
  engine::Sequence AddBallSequence(engine::Ref<engine::GameObject> ball);
  // Camera shake (0.2 s, speed 15, magnitude 0.15) and a copy of spawnIn at
  // nextSpawnPosition with no rotation.
  void SpawnIn();
  // Waits one frame, then adds a debug ball through `controller`.
  engine::Sequence AddDebugBall(engine::Ref<MultiplayerController> controller);

 protected:
  void Awake() override;
};

}  // namespace game
