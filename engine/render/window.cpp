/*
 * Owns an SDL window and its renderer from start-up to shutdown. Create starts video, opens the
 * window and makes the renderer in that order, returning null if a step fails. A set window_ also
 * stands for one hold on SDL's video subsystem, which the destructor releases. Sizes and the full
 * screen state are asked of SDL on each call, not stored, so they follow changes made outside this
 * class.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/platform/log.h"

namespace engine {

namespace {
// Counter ticks have no fixed length, so they are divided by the ticks per second.
double MsSince(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  Uint64 start = SDL_GetPerformanceCounter();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->title_ = options.title;
  w->creationTimes_.video = MsSince(start);
  start = SDL_GetPerformanceCounter();
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width > 0 ? options.width : 1280,
                                options.height > 0 ? options.height : 720, flags);
  if (!w->window_) {
    Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the destructor of a half-made window skips this
    w.reset();
    return nullptr;
  }
  w->creationTimes_.window = MsSince(start);
  start = SDL_GetPerformanceCounter();
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
  if (!w->renderer_) {
    Log::Warning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  // Returning here destroys `w`, whose destructor closes the window and releases video.
  if (!w->renderer_) {
    Log::Error(std::string("Cannot make a renderer: ") + SDL_GetError());
    return nullptr;
  }
  w->creationTimes_.renderer = MsSince(start);
  // Keeps what the renderer reports, which can differ from options.vsync; a failed query leaves it
  // false.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  return w;
}

Window::~Window() {
  // The renderer draws into the window, so it goes first, and video stops last.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool Window::SetIconPng(const unsigned char* png, size_t size) {
  // The stream reads the caller's bytes in place, so they must stay valid until it is closed
  // below.
  SDL_RWops* rw = SDL_RWFromConstMem(png, static_cast<int>(size));
  SDL_Surface* icon = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
  if (rw) SDL_RWclose(rw);
  if (!icon) {
    Log::Warning(std::string("The window's icon does not decode: ") + SDL_GetError());
    return false;
  }
  // SDL keeps its own copy of the icon, so the surface can be freed at once.
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

int Window::pixelWidth() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

float Window::pixelsPerPoint() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // A drawable 2560 pixels wide in a window of 1280 points gives 2; a zero width gives 1 instead
  // of a division by zero.
  return w > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(w) : 1.0f;
}

void Window::SetTitle(const std::string& title) {
  title_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

bool Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Cannot change full screen: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool Window::fullscreen() const {
  // The mask covers both kinds of full screen, though this class itself only asks for the desktop
  // one.
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::Present() {
  // SDL does not promise that the back buffer survives this call, so each frame is drawn afresh.
  SDL_RenderPresent(renderer_);
}

}  // namespace engine
