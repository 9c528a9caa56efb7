#include "app/version.h"

// Written by the build (cmake/write_version.cmake), rewritten only when it changes.
#include "gravball_version.h"

namespace app {

const char* Version() {
  return GRAVBALL_VERSION;
}
const char* Commit() {
  return GRAVBALL_COMMIT;
}
std::string VersionLine() {
  std::string line = std::string("gravball ") + Version();
  if (*Commit()) line += std::string(" (commit ") + Commit() + ")";
  return line;
}

}  // namespace app
