/*
 * Draws frames into plain memory and lets callers read single pixels or save the whole frame as a
 * PNG. Create builds a chain in which each link needs the one before: surface, software renderer
 * on that surface, then the DrawTarget. SDL may queue draw calls, so both PixelAt and SavePng
 * flush the renderer before they read the surface. SavePng hands the encoder a custom SDL stream
 * that gathers the bytes in memory, and writes the file only once encoding has succeeded.
 */
#include "engine/render/offscreen_target.h"

#include <SDL2/SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"

namespace engine {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Off-screen frame needs a positive size, got " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  // Owned from here on, so the early returns below release whatever was already made; the
  // destructor copes with a missing renderer or target.
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
  t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!t->surface_) {
    Log::Error(std::string("Cannot make an off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
  if (!t->renderer_) {
    Log::Error(std::string("Cannot make a software renderer: ") + SDL_GetError());
    return nullptr;
  }
  t->target_ = std::make_unique<DrawTarget>(t->renderer_, width, height);
  return t;
}

OffscreenTarget::~OffscreenTarget() {
  target_.reset();  // its textures go before their renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // Freed last, because the software renderer draws into this surface.
  if (surface_) SDL_FreeSurface(surface_);
}

int OffscreenTarget::width() const {
  return surface_->w;
}
int OffscreenTarget::height() const {
  return surface_->h;
}

Color OffscreenTarget::PixelAt(int x, int y) {
  SDL_RenderFlush(renderer_);
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  // Rows are stepped by pitch, which may be larger than width * 4 when SDL pads them.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 px = *reinterpret_cast<const Uint32*>(row + x * 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

namespace {

// An SDL stream that collects what is written to it in a byte vector, so that a picture
// is encoded in memory and reaches the disk through one checked, atomic write.
struct MemoryStream {
  std::vector<uint8_t> bytes;
  size_t at = 0;
};

MemoryStream& StreamOf(SDL_RWops* rw) {
  return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

Sint64 StreamSize(SDL_RWops* rw) {
  return static_cast<Sint64>(StreamOf(rw).bytes.size());
}

// From position 40, an offset of -8 with RW_SEEK_CUR gives 32. A position past the end is accepted
// and leaves the size alone until something is written there. SDL_SetError returns -1, the failure
// value for a seek.
Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryStream& m = StreamOf(rw);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                        : static_cast<Sint64>(m.bytes.size());
  const Sint64 to = base + offset;
  if (to < 0) return SDL_SetError("seek before the start of a memory stream");
  m.at = static_cast<size_t>(to);
  return to;
}

size_t StreamRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryStream& m = StreamOf(rw);
  const size_t n = size * count;
  // Grows only when the write passes the end: with 100 bytes held, 4 bytes at 10 overwrite in
  // place, while 4 bytes at 98 make it 102.
  if (m.at + n > m.bytes.size()) m.bytes.resize(m.at + n);
  std::memcpy(m.bytes.data() + m.at, data, n);
  m.at += n;
  return count;
}

int StreamClose(SDL_RWops* rw) {
  // Frees only the SDL handle. The bytes belong to SavePng, which still needs them after the
  // stream is closed.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

FileResult OffscreenTarget::SavePng(const std::string& path) {
  SDL_RenderFlush(renderer_);
  MemoryStream memory;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return FileResult::Failure("cannot write " + path + ": " + SDL_GetError());
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &memory;
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  // The final 1 makes the encoder close the stream through StreamClose, so rw must not be used or
  // freed after this call.
  if (IMG_SavePNG_RW(surface_, rw, 1) != 0)
    return FileResult::Failure("cannot encode " + path + " as PNG: " + IMG_GetError());
  return WriteFileAtomically(path, memory.bytes);
}

}  // namespace engine
