// The pictures of the buttons that prompts name: the face and menu buttons of the Xbox
// 360, Xbox One, PS3 and PS4 pads, keyboard key caps with the key's name, and the
// on-screen touch buttons. Each is a short list of filled shapes and text labels, drawn
// in order, laid out in a box one unit high centred on the origin (y up); `width` is
// the box's width (1 for round buttons, more for long key names).
//
// The world-space ButtonGlyph draws them with sprites; screen-space widgets can draw the
// same lists. Pure functions; safe anywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/vector_shape.h"
#include "engine/scene/field_codec.h"

namespace game {

enum class ButtonGlyphKind : int {
  none = 0,
  xbox360A,
  xbox360B,
  xbox360X,
  xbox360Y,
  xbox360Start,
  xbox360Back,
  xboxOneA,
  xboxOneB,
  xboxOneX,
  xboxOneY,
  xboxOneMenu,
  xboxOneView,
  ps3Cross,
  ps3Circle,
  ps3Square,
  ps3Triangle,
  ps3Start,
  ps3Select,
  ps4Cross,
  ps4Circle,
  ps4Square,
  ps4Triangle,
  ps4Options,
  ps4Share,
  keyCap,  // a keyboard key; its name is the glyph's label
  touchAction,
  touchPause,
  touchLeft,
  touchRight,
  touchRestart,
  touchBack,
};

// A filled piece of a glyph, in glyph units.
using GlyphShape = engine::VectorShape;

struct GlyphLabel {
  std::string text;
  engine::Vec2 centre;
  float fontSize = 0.5f;  // em height in glyph units
  engine::Color color;
};

struct GlyphArt {
  float width = 1;
  std::vector<GlyphShape> shapes;
  std::vector<GlyphLabel> labels;
};

// The picture of `kind`; `keyName` is the key's name for keyCap ("Space", "Esc", "R";
// "LeftArrow", "RightArrow", "UpArrow" and "DownArrow" draw an arrow instead of the
// name) and ignored otherwise.
GlyphArt ArtFor(ButtonGlyphKind kind, std::string_view keyName = {});

}  // namespace game

namespace engine {
template <>
const FieldCodec& CodecFor<game::ButtonGlyphKind>();
}  // namespace engine
