// A collectable item placed in a level. A ball (an entering collider whose object has the
// tag "Ball") picks it up on contact: the item plays its sound, spawns its collect effect
// at its own pose, hides its normal look, switches its trigger off and reports its id to
// the statistics (Stats::OnCollectableCollected). It comes back (look and trigger) on the
// next ball death unless that death follows the end of its segment, which the statistics
// decide by emptying their segment set on the same event.
//
// An item whose id is in the level's working copy when it starts (collected in an earlier
// completed run) shows `inactiveVisual` instead of `visual`, has its trigger off, and
// never comes back.
//
// The object needs a trigger collider and a UniqueId (its string identifies the item in
// the statistics and the save record and must be unique over all levels). An item without
// a UniqueId or with an empty id logs one line naming its object and cannot be picked up.
//
// Listens to the game manager's ball-death event from the time it is enabled (or, if the
// game manager appears later, from before its first frame) until it is destroyed.
// Main thread only; the pickup reacts in the physics step's trigger callbacks.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "game/core/unique_id.h"

namespace game {

class CollectableController : public engine::Component {
 public:
  // Authored: audioSource, collectEffect, visual, inactiveVisual.
  static void DeclareFields(engine::FieldList<CollectableController>& f);

  // --- Fields, in declaration order -------------------------------------------------
  engine::Ref<engine::AudioSource> audioSource;    // the pickup sound; may be empty
  engine::TemplateRef collectEffect;               // spawned at the pickup; may be empty
  engine::Ref<engine::GameObject> visual;          // the normal look
  engine::Ref<engine::GameObject> inactiveVisual;  // the look of an item found before
  // The pickup trigger on the same object, fetched before the first frame.
  engine::Ref<engine::Collider2D> _collider2D;
  // The UniqueId on the same object, fetched before the first frame.
  engine::Ref<UniqueId> uniqueId;
  // The item was in the level's working copy when it started.
  bool collectedPreviously = false;

  // The ball-death reaction: show the item and switch its trigger on again, unless it was
  // collected in an earlier run or its collider is gone.
  void OnBallDeath();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnDestroy() override;

 private:
  void Subscribe();
  // Whether Start has found a usable id.
  bool identified_ = false;
};

}  // namespace game
