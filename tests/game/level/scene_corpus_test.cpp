// Replays the scene loader fuzz target's seeds: the shipped scenes and templates and the
// hand-made seeds in fuzz/corpus_scene. Each must be handled without a crash or a broken
// invariant; the shipped scenes must pass and play, the extreme values must be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz/scene_loader_target.h"

namespace {

std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    if (f.path().extension() != ".json" || f.path().filename() == "index.json") continue;
    std::ifstream in(f.path(), std::ios::binary);
    files[f.path().filename().string()] = std::string((std::istreambuf_iterator<char>(in)), {});
  }
  return files;
}

bool Replay(const std::string& text) {
  return gbfuzz::CheckSceneLoader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(SceneLoaderCorpus, ShippedScenesPassAndPlayThreeFrames) {
  auto scenes = Files(gbfuzz::SceneFuzzAssets() / "scenes");
  ASSERT_GE(scenes.size(), 5u);
  for (const auto& [name, text] : scenes) EXPECT_TRUE(Replay(text)) << name;
}

TEST(SceneLoaderCorpus, TemplatesAndHandMadeSeedsAreHandled) {
  auto templates = Files(gbfuzz::SceneFuzzAssets() / "templates");
  ASSERT_GE(templates.size(), 10u);
  // A template file is not a scene: refused as one, checked as a template without a crash.
  for (const auto& [name, text] : templates) EXPECT_FALSE(Replay(text)) << name;
  auto seeds = Files(std::filesystem::path(GRAVBALL_SOURCE_DIR) / "fuzz" / "corpus_scene");
  ASSERT_GE(seeds.size(), 3u);
  EXPECT_TRUE(Replay(seeds.at("ball_and_jar.json")));
  EXPECT_FALSE(Replay(seeds.at("extreme_values.json")));
  EXPECT_FALSE(Replay(seeds.at("template_body.json")));
}

}  // namespace
