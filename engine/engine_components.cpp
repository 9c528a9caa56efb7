/*
 * Fills the shared ComponentRegistry with the engine's component types: the render, audio and UI
 * groups through their own functions, then the animation, beam, collider, body and joint types one
 * by one.
 */
#include "engine/engine_components.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_components.h"
#include "engine/fx/laser_beam.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/relative_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/render_components.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/ui_components.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterUiComponents();
  ComponentRegistry& r = ComponentRegistry::Get();
  // The string is the name scene files use for the type, so it has to stay as it is even if the
  // C++ class is renamed.
  r.Register<Animator>("Animator");
  r.Register<LaserBeam>("LaserBeam");
  r.Register<Rigidbody2D>("Rigidbody2D");
  r.Register<BoxCollider2D>("BoxCollider2D");
  r.Register<CircleCollider2D>("CircleCollider2D");
  r.Register<PolygonCollider2D>("PolygonCollider2D");
  r.Register<EdgeCollider2D>("EdgeCollider2D");
  r.Register<RelativeJoint2D>("RelativeJoint2D");
}

}  // namespace engine
