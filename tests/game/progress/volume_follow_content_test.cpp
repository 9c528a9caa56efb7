// Every audio source in the shipped scenes and templates follows a volume setting: each
// object with an AudioSource also carries a VolumeAdjuster (so that the options' volume
// sliders reach every sound the game makes).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/shipped_content.h"

namespace game {
namespace {

bool HasComponent(const nlohmann::json& object, const std::string& type) {
  if (!object.contains("components")) return false;
  for (const auto& c : object["components"])
    if (c.value("type", "") == type) return true;
  return false;
}

void Walk(const nlohmann::json& object, const std::string& where, std::vector<std::string>& missing) {
  if (!object.is_object()) return;
  const std::string name = where + "/" + object.value("name", object.value("template", std::string("?")));
  if (HasComponent(object, "AudioSource") && !HasComponent(object, "VolumeAdjuster")) missing.push_back(name);
  if (object.contains("children"))
    for (const auto& child : object["children"]) Walk(child, name, missing);
}

TEST(VolumeFollowContentTest, EveryShippedAudioSourceHasAVolumeAdjuster) {
  std::vector<std::string> missing;
  int files = 0;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(gbtest::ShippedAssets() / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const auto doc = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
      ++files;
      const std::string file = entry.path().filename().string();
      if (doc.contains("object")) Walk(doc["object"], file, missing);
      if (doc.contains("objects"))
        for (const auto& o : doc["objects"]) Walk(o, file, missing);
    }
  }
  EXPECT_GT(files, 10);
  EXPECT_TRUE(missing.empty()) << "audio sources without a VolumeAdjuster: "
                               << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace game
