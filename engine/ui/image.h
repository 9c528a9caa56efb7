// A UI picture: a filled box, rounded box or ellipse in `color`, or a picture file (PNG,
// SVG and the other formats SDL2_image reads, a path under assets/) tinted by `color`,
// stretched over its rectangle or, with `preserveAspect`, fitted inside it and centred.
// A missing picture file is logged once by the image cache and nothing is drawn. With
// `blocksInput` it also keeps the widgets behind it out of reach (see below).
#pragma once

#include <string>

#include "engine/render/shape_tessellator.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageShape { Box = 0, RoundedBox = 1, Ellipse = 2 };

class Image : public Graphic {
 public:
  static void DeclareFields(FieldList<Image>& f) {
    DeclareGraphicFields(f);
    f.Enum(
         "shape", &Image::shape,
         {{"Box", ImageShape::Box}, {"RoundedBox", ImageShape::RoundedBox}, {"Ellipse", ImageShape::Ellipse}})
        .Field("cornerRadius", &Image::cornerRadius)
        .Asset("image", &Image::image)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("blocksInput", &Image::blocksInput);
  }

  ImageShape shape = ImageShape::Box;
  float cornerRadius = 8;  // canvas units, RoundedBox only
  std::string image;       // a picture file under assets/; empty: the shape
  bool preserveAspect = false;
  // A panel in front of other widgets (a question over a menu): while it is shown, the
  // widgets of its canvas drawn before it whose centres lie inside it can be neither
  // clicked nor reached by the arrow keys.
  bool blocksInput = false;

  void DrawGraphic(UiDrawContext& ctx, const UiRect& rect) override;

 private:
  Mesh2D mesh_;
};

}  // namespace engine
