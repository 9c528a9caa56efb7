// The program's version: the project's version from the build, and the git commit it
// was built from when it was built from a git checkout.
#pragma once

#include <string>

namespace app {

// "1.2.3" as the build's project version says.
const char* Version();
// The abbreviated commit, with "-dirty" when the checkout had changes; empty when the
// program was not built from git.
const char* Commit();
// "gravball 1.2.3 (commit abcdef123456)", or "gravball 1.2.3" without a commit.
std::string VersionLine();

}  // namespace app
