// libFuzzer entry point for the save store's reader (see store_reader_target.h).
#include "fuzz/store_reader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gbfuzz::CheckStoreReader(data, size);
  return 0;
}
