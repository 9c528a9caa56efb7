// The artwork of a level background, generated in code: a seamless pattern in the colour
// theme of a world, so that the five worlds look different at a glance.
//
//   green   a grid of rounded squares, large and small in a checker
//   blue    bubbles: discs and rings of many sizes
//   purple  a field of stars: dots and a few four-pointed stars
//   white   a diagonal lattice of diamonds on pale slate
//   red     rows of chevrons on dark red
//
// Style `tile` fills a `tileSize` rectangle centred on each target with the theme's
// pattern, over the theme's base colour, which it gives the main camera as its clear
// colour (once, before the first frame). The pattern repeats across the rectangle's
// edges (shapes that cross an edge are drawn again on the opposite side), so equal tiles
// laid edge to edge join without a seam. Style `farShapes` draws large, faint, sparse shapes of the theme
// over a `tileSize` area and no base: a layer in front of the tiles for parallax.
//
// The targets are the direct children of this object (the tiles of a BackgroundGenerator,
// for example); an object without children is itself the target. Each target gets the
// same pattern. `theme` fromScene picks the theme from the active scene's name: a hub by
// its colour ("BlueOverWorld"), a level by its world letter (G, B, P, W, R at the start
// of "B-3"), anything else green.
//
// The shapes are child objects ("Pattern Part") with SpriteRenderers at `sortingOrder`,
// made before the first frame; the layout comes from `seed` alone, never from the run's
// random numbers, so adding a background changes no other random draw of the run.
// A `tile` pattern also sets the look of the scene's solid surfaces (the render system's
// SurfaceTheme: the world's colour ramp, its engraved pattern, "Border" surfaces drawn as
// hazards) before the first frame, and puts the default back when it goes, so that the
// same authored boxes come out in each world's palette.
//
// Units: world units before the object's scale. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/surface_theme.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

enum class BackgroundTheme : int { fromScene = 0, green = 1, blue = 2, purple = 3, white = 4, red = 5 };
enum class BackgroundStyle : int { tile = 0, farShapes = 1 };

class BackgroundPattern : public engine::Component {
 public:
  // Authored: theme, style, tileSize, seed, sortingOrder.
  static void DeclareFields(engine::FieldList<BackgroundPattern>& f);
  // A tile's sides in world units. A camera of the game's size 7 shows about 33 x 14 units
  // at 21:9 and the shipped tiles are 36 x 21: 100 leaves room for a camera three times
  // as large, and keeps a tile's shapes (one object each, about one per 4.5 square
  // units) to a few thousand. Below 1 unit a tile holds no shape at all.
  static constexpr double kMinTileSize = 1, kMaxTileSize = 100;
  // What one generated shape's object costs (object, transform, sprite, its meshes).
  static constexpr size_t kPartBytes = 8 * 1024;
  // The memory the pattern as a file sets it asks for (its shapes' objects), for the file
  // check.
  static engine::ComponentType::MemoryEstimate EstimateMemory(const engine::ScenePlan& plan, int node,
                                                              const engine::ComponentPlan& component);

  BackgroundTheme theme = BackgroundTheme::fromScene;
  BackgroundStyle style = BackgroundStyle::tile;
  engine::Vec2 tileSize{36, 21};
  int seed = 1;
  int sortingOrder = -1000;

  // The theme a scene of this name gets under fromScene.
  static BackgroundTheme ThemeForScene(std::string_view sceneName);
  // The theme drawn: `theme`, or the active scene's under fromScene.
  BackgroundTheme ResolvedTheme() const;
  // The base colour of a theme's tiles (the camera's clear colour).
  static engine::Color BaseColor(BackgroundTheme theme);
  // The look of solid surfaces in a theme's world.
  static engine::SurfaceTheme SurfaceThemeFor(BackgroundTheme theme);

  // The parts made, all targets together.
  const std::vector<engine::Ref<engine::GameObject>>& parts() const { return parts_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct Shape;
  void BuildTile(engine::GameObject& target, BackgroundTheme theme);
  void BuildFar(engine::GameObject& target, BackgroundTheme theme);
  // A shape centred at `at` whose extent is within `radius` of it, drawn again shifted by
  // a tile across each edge of the tile it crosses.
  void AddWrapped(engine::GameObject& target, engine::Vec2 at, float radius, const Shape& shape);
  void AddShape(engine::GameObject& target, engine::Vec2 at, const Shape& shape);

  std::vector<engine::Ref<engine::GameObject>> parts_;
  uint64_t themeSet_ = 0;  // the render system's theme version this set; 0: none
};

}  // namespace game
