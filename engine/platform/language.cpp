#include "engine/platform/language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

// glibc's gettext keeps what it looked up until this counter changes: raising it after
// LANGUAGE changes makes the next lookup use the new language.
extern "C" int _nl_msg_cat_cntr;

namespace engine {
namespace {

constexpr const char* kDomain = "gravball";

struct State {
  bool bound = false;
  bool envRead = false;
  std::optional<std::string> envLanguage;  // LANGUAGE as the process started
  std::string chosen;
  unsigned generation = 0;
};

State& S() {
  static State s;
  return s;
}

const char* NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The system's language list for gettext: LANGUAGE as the process had it, else the first
// locale variable that names a language (not "C" or "POSIX").
std::string SystemLanguage(const State& s) {
  if (s.envLanguage && !s.envLanguage->empty()) return *s.envLanguage;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = NonEmptyEnv(name)) {
      if (std::strcmp(v, "C") == 0 || std::strcmp(v, "POSIX") == 0 || std::strncmp(v, "C.", 2) == 0)
        return {};
      return v;
    }
  return {};
}

// The first language code of a list such as "de_DE.UTF-8" or "es:de".
std::string FirstCode(const std::string& list) {
  size_t end = list.find_first_of(":_.@");
  return list.substr(0, end);
}

void Apply() {
  State& s = S();
  const std::string language = s.chosen.empty() ? SystemLanguage(s) : s.chosen;
  // gettext reads the language list from LANGUAGE, but only while the messages category
  // is not the plain "C" locale; C.UTF-8 is always there on glibc systems and changes
  // nothing else. A locale the system has generated for the user is as good.
  if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) std::setlocale(LC_MESSAGES, "");
  if (language.empty())
    ::unsetenv("LANGUAGE");
  else
    ::setenv("LANGUAGE", language.c_str(), 1);
  ++_nl_msg_cat_cntr;
  ++s.generation;
}

}  // namespace

const std::vector<Language::Known>& Language::Languages() {
  static const std::vector<Known> known{{"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}};
  return known;
}

void Language::Init(const std::filesystem::path& localeDir) {
  State& s = S();
  if (!s.envRead) {
    if (const char* v = std::getenv("LANGUAGE")) s.envLanguage = v;
    s.envRead = true;
  }
  ::bindtextdomain(kDomain, localeDir.c_str());
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  s.bound = true;
  Apply();
}

bool Language::Use(std::string_view code) {
  State& s = S();
  if (!code.empty()) {
    bool known = false;
    for (const Known& k : Languages()) known |= code == k.code;
    if (!known) return false;
  }
  if (s.chosen == code && s.bound) return true;
  s.chosen = std::string(code);
  if (s.bound) Apply();
  return true;
}

const std::string& Language::chosen() {
  return S().chosen;
}

std::string Language::Shown() {
  State& s = S();
  std::string code = FirstCode(s.chosen.empty() ? SystemLanguage(s) : s.chosen);
  for (const Known& k : Languages())
    if (code == k.code) return code;
  return "en";
}

const char* Language::Translate(const char* msgid) {
  if (!S().bound || !msgid || !*msgid) return msgid;
  return ::dgettext(kDomain, msgid);
}

unsigned Language::generation() {
  return S().generation;
}

}  // namespace engine
