/*
 * Answers which installed font file and face can draw a character, and remembers each answer,
 * including "none". FaceFor looks in its map first, and only a new character reaches Start, which
 * loads the fontconfig set-up once. With a set-up loaded, it has fontconfig rank the installed
 * fonts and takes the first scalable one that really contains the character. A build without
 * fontconfig gets the second set of definitions, where every answer is an empty face.
 */
#include "engine/render/font_fallback.h"

#ifdef GRAVBALL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "engine/platform/log.h"

namespace engine {

FontFallback::FontFallback() = default;

FontFallback::FontFallback(std::string configFile) : configFile_(std::move(configFile)) {}

#ifdef GRAVBALL_HAVE_FONTCONFIG

bool FontFallback::Supported() {
  return true;
}

FontFallback::~FontFallback() {
  if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
}

bool FontFallback::Start() {
  if (started_) return config_ != nullptr;
  // Marked before the attempt, so a failed start is neither retried nor logged again; later calls
  // just report whether config_ was set.
  started_ = true;
  FcConfig* config = nullptr;
  if (configFile_.empty()) {
    config = FcInitLoadConfigAndFonts();
  } else {
    config = FcConfigCreate();
    if (config &&
        (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile_.c_str()), FcTrue) ||
         !FcConfigBuildFonts(config))) {
      // A half-loaded set-up is dropped here, so config_ is either null or ready for queries.
      FcConfigDestroy(config);
      config = nullptr;
    }
  }
  if (!config) {
    Log::Warning("Cannot start fontconfig" + (configFile_.empty() ? std::string() : " with " + configFile_) +
                 "; characters the game's font lacks are left out");
    return false;
  }
  config_ = config;
  return true;
}

const FallbackFace& FontFallback::FaceFor(char32_t codepoint) {
  if (auto it = faces_.find(codepoint); it != faces_.end()) return it->second;
  // The entry is made before the search, so each early return below leaves an empty face that is
  // remembered as "none". References to unordered_map elements survive rehashing, so callers may
  // hold the result across later calls.
  FallbackFace& face = faces_[codepoint];
  if (!Start()) return face;
  auto* config = static_cast<FcConfig*>(config_);
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  if (!pattern || !wanted) {
    if (pattern) FcPatternDestroy(pattern);
    if (wanted) FcCharSetDestroy(wanted);
    return face;
  }
  FcCharSetAddChar(wanted, codepoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontSort expects a pattern that has been through both substitutions: the configuration's
  // rules first, then the defaults for whatever is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The whole ranking, not the best match alone: the charset only weighs in the ranking,
  // so the first face may still lack the character.
  if (FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < sorted->nfont; ++i) {
      FcPattern* candidate = sorted->fonts[i];
      FcCharSet* has = nullptr;
      FcBool scalable = FcFalse;
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetHasChar(has, codepoint))
        continue;
      if (FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
      if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
      // The result is not checked because index stays 0, the first face, when the pattern has
      // none.
      FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
      // Copied into the string now, since the characters belong to the candidate and go away with
      // the sorted set.
      face.file = reinterpret_cast<const char*>(file);
      face.index = index;
      break;
    }
    FcFontSetDestroy(sorted);
  }
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return face;
}

#else  // a build without fontconfig

bool FontFallback::Supported() {
  return false;
}

FontFallback::~FontFallback() = default;

bool FontFallback::Start() {
  if (!started_) Log::Info("This build has no fontconfig; characters the game's font lacks are left out");
  started_ = true;
  return false;
}

const FallbackFace& FontFallback::FaceFor(char32_t codepoint) {
  FallbackFace& face = faces_[codepoint];
  Start();
  return face;
}

#endif

}  // namespace engine
