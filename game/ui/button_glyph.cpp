/*
 * Turns a glyph kind and a label into child objects, giving each shape and label that ArtFor
 * returns its own renderer. Start, Update and SetGlyph lead to Build, which drops the old parts
 * and makes the whole picture anew. The label also records what is drawn, so following a rebinding
 * takes one string comparison a frame.
 */
#include "game/ui/button_glyph.h"

#include <utility>

#include "engine/engine.h"
#include "engine/input/input_binding.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/ball/control_bindings.h"

namespace game {

void ButtonGlyph::DeclareFields(engine::FieldList<ButtonGlyph>& f) {
  f.Field("glyph", &ButtonGlyph::glyph)
      .Field("label", &ButtonGlyph::label)
      .Field("action", &ButtonGlyph::action)
      .Field("size", &ButtonGlyph::size)
      .Field("sortingOrder", &ButtonGlyph::sortingOrder);
}

void ButtonGlyph::Start() {
  if (!action.empty() && glyph == ButtonGlyphKind::keyCap) label = ActionLabel();
  if (!built_) Build();
}

void ButtonGlyph::Update() {
  if (action.empty() || glyph != ButtonGlyphKind::keyCap) return;
  if (std::string now = ActionLabel(); now != label) SetGlyph(glyph, std::move(now));
}

std::string ButtonGlyph::ActionLabel() const {
  for (const engine::InputBinding& b : ControlBindings::ForRun().Of(action)) {
    // Bindings of other kinds and empty keys are passed over, so the first real key in the list
    // decides the cap.
    if (b.kind != engine::InputBinding::Kind::Key || b.key == engine::Key::None) continue;
    // The caps' own short names for the keys the prompts show most; the controls
    // screen's name for any other.
    switch (b.key) {
      // The arrow character is set as text by KeyCap, whose drawn arrow answers only to names such
      // as "LeftArrow".
      case engine::Key::LeftArrow:
        return "\u2190";
      case engine::Key::RightArrow:
        return "\u2192";
      case engine::Key::UpArrow:
        return "\u2191";
      case engine::Key::DownArrow:
        return "\u2193";
      case engine::Key::Escape:
        return "Esc";
      case engine::Key::Space:
        return "Space";
      default:
        return ControlBindings::DisplayName(engine::InputBinding::ForKey(b.key));
    }
  }
  // With no key found, handing back the current label makes Update see no change.
  return label;
}

void ButtonGlyph::SetGlyph(ButtonGlyphKind kind, std::string keyName) {
  glyph = kind;
  label = std::move(keyName);
  Build();
}

void ButtonGlyph::Build() {
  built_ = true;
  for (auto& part : parts_)
    if (engine::GameObject* o = part.Get()) {
      // Hidden first, so that an old part cannot show beside its replacement if the destruction
      // takes effect later.
      o->SetActive(false);
      engine().Destroy(o);
    }
  parts_.clear();

  const GlyphArt art = ArtFor(glyph, label);
  auto addPart = [&](engine::Vec2 at) {
    engine::GameObject* part = engine().CreateObject("Glyph Part");
    part->transform().SetParent(&transform(), false);
    part->transform().SetLocalPosition(engine::Vec3{at * size, 0});
    parts_.emplace_back(part);
    return part;
  };
  // The art is laid out for a glyph one unit high, so lengths and points are multiplied by `size`:
  // at size 2 a 0.92 disc becomes 1.84.
  for (const GlyphShape& s : art.shapes) {
    auto* sprite = addPart(s.centre)->AddComponent<engine::SpriteRenderer>();
    sprite->shape = s.shape;
    sprite->size = s.size * size;
    sprite->cornerRadius = s.cornerRadius * size;
    sprite->innerRadius = s.innerRadius * size;
    for (engine::Vec2 p : s.points) sprite->points.push_back(p * size);
    sprite->color = s.color;
    sprite->sortingOrder = sortingOrder;
  }
  for (const GlyphLabel& l : art.labels) {
    auto* text = addPart(l.centre)->AddComponent<engine::TextRenderer>();
    text->text = l.text;
    text->fontSize = l.fontSize * size;
    text->color = l.color;
    text->sortingOrder = sortingOrder + 1;
  }
}

}  // namespace game
