// Text drawn in the world with SDL2_ttf, at its object's pose.
//
// `fontSize` is the height of one em in world units before the object's scale; the text
// is drawn from the glyphs of the font at the pixel size it has on screen (every size up
// to 256 px, then steps of 16 px up to 512 px), one glyph texel to one pixel and at whole
// pixels when the text is not rotated, so that it stays sharp at any window size (a size
// within 8% of the last one is kept, drawn a little scaled, while the view zooms). Lines
// break at '\n'; `alignment` places the block's left edge, centre or right edge at the
// object's position, and lines line up the same way; the block is centred vertically.
// The layout is kept while the text, alignment and pixel size stay the same; a changed
// text renders only glyphs not drawn before at that size, and `color` is free to change.
// Without a font (logged once by the font cache) nothing is drawn.
//
// With an `outlineColor` that is not fully transparent the glyphs are first drawn in that
// colour shifted by `outlineWidth` (a share of the em, at least one pixel) in eight
// directions, a ring that keeps a label readable on a background close to its own colour.
// The ring's alpha is multiplied by the text's, so that a fading text fades its ring too
// (where the eight copies overlap it has that alpha; at its rim it is fainter).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/platform/language.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<TextRenderer>& f) {
    DeclareRendererFields(f);
    f.Field("text", &TextRenderer::text)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Field("outlineColor", &TextRenderer::outlineColor)
        .Field("outlineWidth", &TextRenderer::outlineWidth)
        .Field("followsTextSize", &TextRenderer::followsTextSize)
        .Enum("alignment", &TextRenderer::alignment,
              {{"Left", TextAlignment::Left},
               {"Center", TextAlignment::Center},
               {"Right", TextAlignment::Right}});
  }

  std::string text;
  float fontSize = 0.5f;
  Color color = Color::White();
  Color outlineColor{0, 0, 0, 0};  // none
  float outlineWidth = 0.07f;      // share of the em
  TextAlignment alignment = TextAlignment::Center;
  // Drawn larger by the player's text size (RenderSystem::Accessibility), as canvas texts
  // are: for the words of prompts. Other world texts keep their size in the world.
  bool followsTextSize = false;

  // Pixel size the layout was last made at (0 before the first draw), and how many
  // times it has been made, for tests.
  int rasterPixelSize() const { return rasterPx_; }
  int rasterBuilds() const { return rasterBuilds_; }
  // Size of the last layout's block in local units (before scale).
  Vec2 localSize() const { return localSize_; }

  // The font pixel size a text of `pixels` on screen is drawn at; 0 for nothing.
  static int QuantizePixelSize(float pixels);

 protected:
  void Draw(RenderContext& ctx) override;

 private:
  TextLayout layout_;
  TranslatedText shown_;  // `text` in the current language (engine::Language)
  std::string rasterText_;
  TextAlignment rasterAlign_ = TextAlignment::Center;
  float rasterEm_ = 0;
  int rasterPx_ = 0;
  int rasterBuilds_ = 0;
  Vec2 localSize_;
};

}  // namespace engine
