// The hook through which drawing asks for an object's pose between two physics steps.
//
// The physics code implements this on its body component and registers it for its object
// with RenderSystem::AddPoseProvider (in OnEnable) and RemovePoseProvider (in OnDisable).
// When drawing, an object with a provider, and every object below it in the tree, is
// drawn at the provider's pose instead of its Transform's; objects without one are drawn
// where their Transform is.
#pragma once

#include "engine/base/math.h"

namespace engine {

class RenderPoseProvider {
 public:
  virtual ~RenderPoseProvider() = default;
  // The world pose to draw at: the previous step's pose blended toward the latest by
  // `alpha` (0..1, the fraction of a fixed step left in the accumulator). Position in
  // world units, rotation in degrees counter-clockwise. Return false to draw at the
  // Transform instead (for example just after game code moved the object). Called while
  // drawing only; must not change the scene.
  virtual bool InterpolatedPose(float alpha, Vec2& position, float& rotationDeg) const = 0;
};

}  // namespace engine
