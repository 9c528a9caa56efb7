// The application's quit request and the web addresses it agrees to open.
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(ApplicationTest, OpensOnlyWebAddressesAndHeadlessOnlyLogsThem) {
  struct UrlCase {
    const char* url;
    bool opened;
  };
  // A refused row has a scheme other than http or https, no host after the slashes, a space or
  // line break inside, or no text at all.
  const UrlCase cases[] = {
      {"https://store.steampowered.com/app/1/gravball/", true},
      {"http://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"steam://run/1", false},
      {"", false},
  };
  Engine e;
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(e.application().OpenURL(c.url), c.opened);
    if (c.opened) {
      EXPECT_EQ(e.application().lastOpenedURL(), c.url);
    }
  }
  // Eight refused addresses followed the second accepted one, so a refusal leaves the last opened
  // address as it was.
  EXPECT_EQ(e.application().lastOpenedURL(), "http://example.org");
}

TEST(ApplicationTest, QuitIsARequestOfOneEngine) {
  Engine a;
  EXPECT_FALSE(a.application().quitRequested());
  a.application().Quit();
  EXPECT_TRUE(a.application().quitRequested());
  Engine b;
  // The first engine is still alive with its request set, so a flag shared between engines would
  // show up here.
  EXPECT_FALSE(b.application().quitRequested());
}

}  // namespace
}  // namespace engine
