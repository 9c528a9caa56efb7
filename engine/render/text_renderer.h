// Text drawn in the world with SDL2_ttf, at its object's pose.
//
// `fontSize` is the height of one em in world units before the object's scale; the text
// is rasterised at about the pixel size it has on screen (sizes above 48 px go in steps of
// 8 px, at most 512 px), then drawn as a textured quad. Lines break at '\n'; `alignment`
// places the block's left edge, centre or right edge at the object's position, and lines
// line up the same way; the block is centred vertically. The raster is kept while the
// text, alignment and pixel size stay the same; `color` tints it without redoing it.
// Without a font (logged once by the font cache) nothing is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/render/renderer.h"

struct SDL_Surface;

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<TextRenderer>& f) {
    DeclareRendererFields(f);
    f.Field("text", &TextRenderer::text)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Enum("alignment", &TextRenderer::alignment,
              {{"Left", TextAlignment::Left},
               {"Center", TextAlignment::Center},
               {"Right", TextAlignment::Right}});
  }
  ~TextRenderer() override;

  std::string text;
  float fontSize = 0.5f;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Center;

  // Pixel size the raster was last made at (0 before the first draw), and how many
  // times it has been made, for tests.
  int rasterPixelSize() const { return rasterPx_; }
  int rasterBuilds() const { return rasterBuilds_; }
  // Size of the last raster's block in local units (before scale).
  Vec2 localSize() const { return localSize_; }

  static int QuantizePixelSize(float pixels);

 protected:
  void Draw(RenderContext& ctx) override;

 private:
  SDL_Surface* surface_ = nullptr;
  uint64_t version_ = 0;
  std::string rasterText_;
  TextAlignment rasterAlign_ = TextAlignment::Center;
  int rasterPx_ = 0;
  int rasterBuilds_ = 0;
  Vec2 localSize_;
};

}  // namespace engine
