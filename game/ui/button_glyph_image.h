// A button's picture on a UI canvas (prompts in menus): the glyph of a pad button, a key
// cap or a touch button (see button_glyph_art.h), as large as fits its rectangle and
// centred in it, in `color` (times a selectable's tint, if any).
//
// The glyph's shapes are drawn by this graphic; its words ("A", "Esc", "OPTIONS") are UI
// texts on child objects ("Glyph Label") made at creation and again by SetGlyph, placed
// and sized from the rectangle of the last layout pass when enabled and every frame.
//
// Main thread only. SetGlyph may be called from any callback except a Draw.
#pragma once

#include <string>
#include <vector>

#include "engine/render/shape_tessellator.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/ui/button_glyph_art.h"

namespace game {

class ButtonGlyphImage : public engine::Graphic {
 public:
  // Authored: color, glyph, label.
  static void DeclareFields(engine::FieldList<ButtonGlyphImage>& f);

  ButtonGlyphKind glyph = ButtonGlyphKind::none;
  std::string label;  // the key's name on a key cap

  void SetGlyph(ButtonGlyphKind kind, std::string keyName = {});
  const GlyphArt& art() const { return art_; }
  const std::vector<engine::Ref<engine::Text>>& labels() const { return labels_; }

  void DrawGraphic(engine::UiDrawContext& ctx, const engine::UiRect& rect) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Build();
  void PlaceLabels();

  GlyphArt art_;
  bool built_ = false;
  std::vector<engine::Ref<engine::Text>> labels_;
  engine::Mesh2D mesh_;
};

}  // namespace game
