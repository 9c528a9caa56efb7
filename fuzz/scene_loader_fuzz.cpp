// libFuzzer entry point for the scene and template loader (see scene_loader_target.h).
//   build-fuzz/fuzz/fuzz_scene_loader -dict=fuzz/scene.dict -max_len=65536 \
//       corpus-dir fuzz/corpus_scene assets/scenes assets/templates
#include <cstdlib>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "fuzz/scene_loader_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Scenes may save progress: into a folder of the run's own, never the user's.
  static std::string folder = "/tmp/gravball-fuzz-XXXXXX";
  if (!mkdtemp(folder.data())) std::abort();
  // libFuzzer owns main: the run's platform context lives as long as the process.
  new engine::Platform(folder);
  engine::Log::SetConsoleMuted(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gbfuzz::CheckSceneLoader(data, size);
  return 0;
}
