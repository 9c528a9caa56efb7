/*
 * Draws a glyph on a canvas in two ways: its shapes directly in DrawGraphic, its words as child
 * text objects. Build fetches the art once and makes the texts; PlaceLabels then fits them to the
 * rectangle, at once and again every frame. Both paths work from the same stored art and the same
 * box, which keeps words and shapes aligned.
 */
#include "game/ui/button_glyph_image.h"

#include <utility>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_vector_drawing.h"

namespace game {

void ButtonGlyphImage::DeclareFields(engine::FieldList<ButtonGlyphImage>& f) {
  DeclareGraphicFields(f);
  f.Field("glyph", &ButtonGlyphImage::glyph).Field("label", &ButtonGlyphImage::label);
}

void ButtonGlyphImage::Awake() {
  if (!built_) Build();
}

void ButtonGlyphImage::SetGlyph(ButtonGlyphKind kind, std::string keyName) {
  glyph = kind;
  label = std::move(keyName);
  Build();
}

void ButtonGlyphImage::Build() {
  built_ = true;
  // Kept because drawing and placing need it repeatedly. Changing glyph or label directly has no
  // effect on the picture until SetGlyph rebuilds it.
  art_ = ArtFor(glyph, label);
  for (auto& t : labels_)
    if (engine::Text* text = t.Get()) {
      // Takes the old word off the canvas now, whenever the destruction itself takes effect.
      text->gameObject().SetActive(false);
      engine().Destroy(&text->gameObject());
    }
  labels_.clear();
  for (const GlyphLabel& l : art_.labels) {
    engine::GameObject* o = engine().CreateObject("Glyph Label");
    o->transform().SetParent(&transform(), false);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // Both anchors at the parent's middle make anchoredPosition an offset from the centre, which
    // is how label centres are given.
    rt->anchorMin = rt->anchorMax = engine::Vec2{0.5f, 0.5f};
    auto* text = o->AddComponent<engine::Text>();
    text->text = l.text;
    text->wrap = false;
    labels_.emplace_back(text);
  }
  PlaceLabels();
}

void ButtonGlyphImage::OnEnable() {
  PlaceLabels();
}

void ButtonGlyphImage::Update() {
  PlaceLabels();
}

void ButtonGlyphImage::PlaceLabels() {
  const engine::UiRect r = rect();
  // Canvas units per glyph unit. A glyph 1.5 wide in a 300 by 100 rectangle is limited by the
  // height, so the scale is 100 and a 0.26 label gets font size 26.
  const float scale = FitScale(r, engine::Vec2{art_.width, 1});
  const engine::Color tint = drawColor();
  // Build adds one text per art label in the same order, so an index names the same label in both
  // lists.
  for (size_t i = 0; i < labels_.size() && i < art_.labels.size(); ++i) {
    engine::Text* text = labels_[i].Get();
    // The text may have been destroyed from outside; the others are still placed.
    if (!text) continue;
    const GlyphLabel& l = art_.labels[i];
    auto* rt = text->GetComponent<engine::RectTransform>();
    rt->anchoredPosition = l.centre * scale;
    rt->sizeDelta = engine::Vec2{art_.width, 1} * scale;
    text->fontSize = l.fontSize * scale;
    text->color =
        engine::Color{l.color.r * tint.r, l.color.g * tint.g, l.color.b * tint.b, l.color.a * tint.a};
  }
}

void ButtonGlyphImage::DrawGraphic(engine::UiDrawContext& ctx, const engine::UiRect& r) {
  // Uses the box and colour that PlaceLabels uses; changing one without the other would shift or
  // tint the words differently from the shapes.
  DrawVectorShapes(ctx, r, art_.shapes, engine::Vec2{art_.width, 1}, drawColor(), mesh_);
}

}  // namespace game
