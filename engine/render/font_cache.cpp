/*
 * Picks one font file for all text and keeps an open handle of it for each pixel size asked for,
 * plus handles of fallback faces for characters it lacks. The first Get walks the candidates and
 * settles the file for the life of the cache; later calls are map lookups. FallbackFor depends on
 * an earlier Get, because it finds the pixel size by looking up the handle in the same map. Both
 * maps own their handles, so a returned font stays valid until the cache is destroyed.
 */
#include "engine/render/font_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {

std::vector<std::string> FontCache::DefaultCandidates(const std::filesystem::path& assetsRoot,
                                                      std::string fontPath) {
  std::vector<std::string> out;
  if (!fontPath.empty()) out.push_back(std::move(fontPath));
  out.push_back(kDefaultFont);
  for (const char* p :
       {"/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf"})
    out.push_back(p);
  if (!assetsRoot.empty()) out.push_back((assetsRoot / "fonts" / "DejaVuSans.ttf").string());
  return out;
}

FontCache::FontCache(const std::filesystem::path& assetsRoot, std::string fontPath)
    : FontCache(DefaultCandidates(assetsRoot, std::move(fontPath))) {}

FontCache::FontCache(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {
  if (TTF_Init() == 0) {  // counted: each cache pairs it with one TTF_Quit
    ttfReady_ = true;
  } else {
    Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
  }
}

FontCache::~FontCache() {
  // Fonts have to be closed while the library is still running, so TTF_Quit comes last. Null
  // entries stand for opens that failed.
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  for (auto& [key, font] : fallbackFonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

bool FontCache::Resolve() {
  if (resolved_) return !missing_;
  // Set before the search, so its outcome is final: a font installed later is not noticed.
  resolved_ = true;
  if (ttfReady_) {
    for (const std::string& c : candidates_) {
      // With an error code the check returns false for an unreadable path instead of throwing.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(c, ec)) continue;
      if (TTF_Font* probe = TTF_OpenFont(c.c_str(), 16)) {
        path_ = c;
        // The probe is kept as the entry for size 16, so Get(16) does not open the file again.
        fonts_.emplace(16, probe);
        return true;
      }
    }
  }
  missing_ = true;
  Log::Warning("No font found (looked for DejaVuSans.ttf); text is not drawn");
  return false;
}

TTF_Font* FontCache::Get(int pixelSize) {
  if (!Resolve()) return nullptr;
  // Clamped before the lookup, so 600 and 900 share the entry for 512, and no key is below 1.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
  if (!f) {
    Log::Warning("Cannot open font " + path_ + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
  }
  // A failed open is stored as nullptr too, so each size is tried and logged once.
  fonts_.emplace(pixelSize, f);
  return f;
}

void FontCache::UseFallback(std::unique_ptr<FontFallback> fallback) {
  fallback_ = std::move(fallback);
}

TTF_Font* FontCache::FallbackFor(TTF_Font* font, char32_t codepoint) {
  if (!font || !fallback_ || TTF_GlyphIsProvided32(font, codepoint)) return nullptr;
  // Keys start at 1, so 0 can mean that the font is not one of this cache's.
  int pixelSize = 0;
  for (const auto& [size, open] : fonts_)
    if (open == font) pixelSize = size;
  if (pixelSize == 0) return nullptr;
  const FallbackFace& face = fallback_->FaceFor(codepoint);
  if (face.file.empty() || face.file == path_) return nullptr;
  auto key = std::make_tuple(face.file, face.index, pixelSize);
  auto it = fallbackFonts_.find(key);
  if (it == fallbackFonts_.end()) {
    // Worked out before the new entry goes in, which would otherwise count as an earlier use of
    // the file.
    bool firstOfFile = true;
    for (const auto& [k, f] : fallbackFonts_)
      if (std::get<0>(k) == face.file) firstOfFile = false;
    TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!opened) {
      Log::Warning("Cannot open the fallback font " + face.file + " at " + std::to_string(pixelSize) +
                   " px: " + TTF_GetError());
    } else if (firstOfFile) {
      Log::Info("Characters missing from " + path_ + " are drawn with " + face.file);
    }
    it = fallbackFonts_.emplace(std::move(key), opened).first;
  }
  return it->second && TTF_GlyphIsProvided32(it->second, codepoint) ? it->second : nullptr;
}

}  // namespace engine
