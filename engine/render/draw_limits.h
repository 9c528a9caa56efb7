// The ranges authored drawing values must stay in, declared on their fields with
// FieldList::Limits so that loading and `gravball --check` refuse a value outside them,
// and the caps the drawing itself keeps whatever code asks of it.
//
// The game's camera (orthographic size 7) shows about 33 x 14 world units at 21:9, and
// the largest shipped sprite is 24 units long. Sizes up to 1000 units leave room for any
// backdrop, keep a float coordinate inside a sprite precise to about 1e-4 of a unit, and
// keep what a sprite's look builds in its own units (its engraved pattern: one quad per
// repeat of about 1.5 units) within kMaxPatternCells without coarsening a shipped face.
#pragma once

#include <cstddef>

namespace engine::draw_limits {

constexpr double kMaxSpriteSize = 1000;  // world units before scale: sizes, radii, points
constexpr double kMaxMotion = 1000;      // idle motion: cycles a second, amounts, phases

// The most pattern quads one sprite's face draws; a larger face draws a coarser pattern.
// 16,000 quads of 88 bytes (four corners, four texture points, six indices) is 1.3 MiB,
// and a face of 150 x 150 units at the themes' repeat of 1.5 is still drawn in full.
constexpr int kMaxPatternCells = 16000;
constexpr size_t kPatternCellBytes = 88;
// The smallest pattern repeat any look uses (world units): the hazard stripes' 0.8, the
// themes' 1.5; estimates take the smaller.
constexpr double kSmallestPatternTile = 0.8;
// What a sprite keeps besides its pattern (meshes of at most 256 segments, outline, halo).
constexpr size_t kSpriteBaseBytes = 64 * 1024;

}  // namespace engine::draw_limits
