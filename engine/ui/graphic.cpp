/*
 * Climbs from the graphic's own object to the nearest RectTransform; with none, returns a default
 * UiRect.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/game_object.h"

namespace engine {

UiRect Graphic::rect() const {
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r->rect();
  return {};
}

}  // namespace engine
