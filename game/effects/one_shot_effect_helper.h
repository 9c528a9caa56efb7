// Removes an effect object made from a template once the effect has switched its object
// off: a copy made for one event (a pickup's burst, for example) is not kept around for
// a next play that never comes, so copies do not pile up the longer a level is played.
//
// Put it on the root of the template, next to the component that switches the object
// off when done (ParticleEffect). Switching the object off, or this component, destroys
// the object at the end of that frame; nothing else is needed. Do not put it on effects
// that are authored in a scene and played again by activating them (a scene portal's
// burst): those must stay. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace game {

class OneShotEffectHelper : public engine::Component {
 protected:
  void OnDisable() override;
};

}  // namespace game
