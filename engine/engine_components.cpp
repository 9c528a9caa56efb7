#include "engine/engine_components.h"

#include "engine/fx/laser_beam.h"
#include "engine/scene/component_registry.h"

// Each subsystem registers its own types; a subsystem not built into this tree is skipped.
#if __has_include("engine/render/render_components.h")
#include "engine/render/render_components.h"
#define GB_HAS_RENDER_COMPONENTS 1
#endif
#if __has_include("engine/audio/audio_components.h")
#include "engine/audio/audio_components.h"
#define GB_HAS_AUDIO_COMPONENTS 1
#endif
#if __has_include("engine/physics/physics_components.h")
#include "engine/physics/physics_components.h"
#define GB_HAS_PHYSICS_COMPONENTS 1
#elif __has_include("engine/physics/rigidbody_2d.h")
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/relative_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#define GB_HAS_PHYSICS_TYPES 1
#endif

namespace engine {

void RegisterEngineComponents() {
#ifdef GB_HAS_RENDER_COMPONENTS
  RegisterRenderComponents();
#endif
  ComponentRegistry::Get().Register<LaserBeam>("LaserBeam");
#ifdef GB_HAS_AUDIO_COMPONENTS
  RegisterAudioComponents();
#endif
#if defined(GB_HAS_PHYSICS_COMPONENTS)
  RegisterPhysicsComponents();
#elif defined(GB_HAS_PHYSICS_TYPES)
  ComponentRegistry& r = ComponentRegistry::Get();
  r.Register<Rigidbody2D>("Rigidbody2D");
  r.Register<BoxCollider2D>("BoxCollider2D");
  r.Register<CircleCollider2D>("CircleCollider2D");
  r.Register<PolygonCollider2D>("PolygonCollider2D");
  r.Register<EdgeCollider2D>("EdgeCollider2D");
  r.Register<RelativeJoint2D>("RelativeJoint2D");
#endif
}

}  // namespace engine
