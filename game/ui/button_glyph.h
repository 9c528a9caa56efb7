// A button's picture in the world (for prompts placed in levels): the glyph of a pad
// button, a key cap or a touch button (see button_glyph_art.h), `size` world units high
// and centred on the object.
//
// The picture is made of child objects ("Glyph Part", with a SpriteRenderer or a
// TextRenderer) made before the first frame, or at once by SetGlyph, and replaced when
// the glyph changes; they follow the object's pose, scale and active state. Parts draw at
// `sortingOrder`, labels one above it.
//
// A key cap with an `action` ("Restart", one of ControlBindings::kActions) shows the first
// key the player has bound to it, and follows a rebinding made while it is up; `label`
// is then only the cap shown when the action has no key.
//
// Main thread only. SetGlyph may be called from any callback except a Draw.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "game/ui/button_glyph_art.h"

namespace game {

class ButtonGlyph : public engine::Component {
 public:
  // Authored: glyph, label, action, size, sortingOrder.
  static void DeclareFields(engine::FieldList<ButtonGlyph>& f);

  ButtonGlyphKind glyph = ButtonGlyphKind::none;
  // The key's name on a key cap ("Space", "Esc", "R", "LeftArrow").
  std::string label;
  std::string action;  // a key cap's action, whose first key it shows; "" for `label`
  float size = 1;      // world units high, before the object's scale
  int sortingOrder = 0;

  void SetGlyph(ButtonGlyphKind kind, std::string keyName = {});
  // The width the picture takes, in world units before the object's scale.
  float width() const { return ArtFor(glyph, label).width * size; }
  const std::vector<engine::Ref<engine::GameObject>>& parts() const { return parts_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // The cap's text for `action`'s first key, or `label` without one.
  std::string ActionLabel() const;
  void Build();
  bool built_ = false;
  std::vector<engine::Ref<engine::GameObject>> parts_;
};

}  // namespace game
