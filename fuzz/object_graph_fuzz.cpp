// libFuzzer entry point for the tvOS path's object-graph reader (see object_graph_target.h).
#include "fuzz/object_graph_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gbfuzz::CheckObjectGraph(data, size);
  return 0;
}
