// The hostile-content corpus (tests/hostile, read by support/content_patch.h): each
// patched scene or template is refused by the check with the line its case names, and by
// a load as well, or it loads and plays 60 frames drawn off screen with no abort, no
// sanitizer report, and a heap that grows by less than a scene's memory budget. The
// patched scenes then go through the scene fuzz target's body, which aborts on a broken
// invariant.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/scene/scene_file.h"
#include "fuzz/scene_loader_target.h"
#include "game/game_components.h"
#include "support/content_patch.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GB_HOSTILE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(GB_HOSTILE_ASAN)
#define GB_HOSTILE_ASAN 1
#endif
#ifdef GB_HOSTILE_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// Bytes in use on the heap now (the sanitizer's allocator keeps its own count).
size_t HeapBytes() {
#ifdef GB_HOSTILE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

std::vector<gbtest::HostileCase> Cases() {
  std::vector<std::string> errors;
  std::vector<gbtest::HostileCase> cases = gbtest::ReadHostileCases(errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  return cases;
}

TEST(HostileContent, EachCaseIsRefusedWithItsLineOrPlays) {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  const std::vector<gbtest::HostileCase> cases = Cases();
  ASSERT_GE(cases.size(), 10u);
  for (const gbtest::HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t heapBefore = HeapBytes();
    engine::EngineConfig config;
    config.headless = true;
    config.offscreenRender = true;
    config.windowWidth = 320;
    config.windowHeight = 180;
    config.assetsRoot = gbfuzz::SceneFuzzAssets();
    engine::Engine e(config);
    ASSERT_TRUE(engine::InstallSceneFiles(e, config.assetsRoot));
    const bool isTemplate = c.base.starts_with("templates/");
    const std::string name = c.base.substr(c.base.find('/') + 1);
    ASSERT_TRUE(isTemplate ? engine::RegisterTemplateSource(e, name, c.patched)
                           : engine::RegisterSceneSource(e, name, c.patched));
    engine::SceneFiles* files = engine::SceneFilesOf(e);
    ASSERT_TRUE(files);
    std::vector<std::string> problems;
    if (isTemplate) files->CheckTemplate(name, problems);
    const std::string scene = !c.runs.empty() ? c.runs : isTemplate ? std::string() : name;
    if (!scene.empty()) files->CheckScene(scene, problems);

    if (!c.check.empty()) {
      const std::string file = c.base + ".json: ";
      bool found = false;
      for (const std::string& p : problems)
        found |= p.starts_with(file) && p.find(c.check) != std::string::npos;
      EXPECT_TRUE(found) << "expected a line of " << file << "with: " << c.check << "\ngot:\n"
                         << Lines(problems);
      if (!scene.empty()) {
        EXPECT_FALSE(e.scenes().LoadSceneNow(scene)) << "a load refuses it as the check does";
      }
      continue;
    }
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    ASSERT_TRUE(e.scenes().LoadSceneNow(scene));
    for (int i = 0; i < 60; ++i) e.Frame(1.0f / 60.0f);
    EXPECT_EQ(e.scenes().activeScene().name, scene);
    EXPECT_LT(e.objectCount(), 20000u);
    const size_t heap = HeapBytes();
    EXPECT_LT(heap > heapBefore ? heap - heapBefore : 0, engine::kMaxSceneMemoryBytes)
        << "heap bytes grew from " << heapBefore << " to " << heap;
  }
}

// The same patched files, as the scene fuzz target takes its seeds.
TEST(HostileContent, CasesReplayThroughTheSceneFuzzTarget) {
  for (const gbtest::HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const bool passed =
        gbfuzz::CheckSceneLoader(reinterpret_cast<const uint8_t*>(c.patched.data()), c.patched.size());
    // A template body is no scene; a patched scene passes exactly when its case plays.
    if (c.base.starts_with("scenes/")) {
      EXPECT_EQ(passed, !c.runs.empty());
    } else {
      EXPECT_FALSE(passed);
    }
  }
}

}  // namespace
