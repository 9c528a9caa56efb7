// The language the game's texts are shown in, through GNU gettext (libintl, part of the C
// library on glibc): the texts as written in the code and the scene files are English,
// and the catalogue "gravball" (LOCALE_DIR/<code>/LC_MESSAGES/gravball.mo, compiled from
// po/<code>.po by the build) holds their translations.
//
// The language follows the system (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG) unless
// Use() picks one. Only the messages are translated: numbers are read and written the
// same way in every language (scene files, replays, logs), so the numeric locale is
// never changed. UI texts translate themselves when drawn (engine::Text, TextRenderer);
// code that composes a text from parts translates the parts with Tr().
//
// Process-wide, like the C library's locale it sets: one language for every engine of
// the process. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Language {
 public:
  struct Known {
    const char* code;  // "en", "de", "es"
    const char* name;  // in its own language: "English", "Deutsch", "Español"
  };
  // The languages the game has, English (the texts as written) first.
  static const std::vector<Known>& Languages();

  // Binds the catalogue to `localeDir` and applies the chosen language (the system's
  // until Use). Called by the program at start; may be called again (tests).
  static void Init(const std::filesystem::path& localeDir);
  // Shows the texts in `code` (one of Languages()), or follows the system for "". False,
  // and no change, for a code the game does not have.
  static bool Use(std::string_view code);
  // What Use was given: "" while following the system.
  static const std::string& chosen();
  // The code of the language shown now: the chosen one, or the system's when the game
  // has it, else "en".
  static std::string Shown();

  // The text to show for `msgid`: its translation, or `msgid` itself (also before Init,
  // and always for ""). The pointer stays valid until the language changes.
  static const char* Translate(const char* msgid);
  // Counts language changes, so that a text laid out for one language is laid out anew.
  static unsigned generation();
};

// A text composed in code, translated where it is used; the extractor (xgettext -kTr)
// takes its argument into the catalogue.
inline const char* Tr(const char* msgid) {
  return Language::Translate(msgid);
}
// The shown form of one text, looked up again only when the text or the language
// changes (a text such as the level time changes every frame; its lookup is a miss).
class TranslatedText {
 public:
  const std::string& Get(const std::string& text) {
    if (!valid_ || text != source_ || generation_ != Language::generation()) {
      source_ = text;
      shown_ = Language::Translate(source_.c_str());
      generation_ = Language::generation();
      valid_ = true;
    }
    return shown_;
  }

 private:
  bool valid_ = false;
  unsigned generation_ = 0;
  std::string source_;
  std::string shown_;
};

}  // namespace engine

// Marks a text for the catalogue without translating it here (it is translated when
// drawn, for example a name put into a Text).
#define N_(msgid) msgid
