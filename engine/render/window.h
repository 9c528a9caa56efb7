// The game's window: an SDL window with its SDL renderer.
//
// Sizes are in pixels of the drawable area (on high-density screens that can be more than
// the window's size in screen points). SDL's video subsystem is started by Create and
// stopped when the last window goes. Not copyable; owned by the RenderSystem.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowOptions {
  std::string title = "gravball";
  int width = 1280;  // window size in screen points
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  // desktop-sized borderless full screen
  bool vsync = true;
};

class Window {
 public:
  // Opens the window; nullptr (with a log line saying why) when there is no display or the
  // renderer cannot be made. Falls back to SDL's software renderer when no accelerated one
  // is available.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // Current drawable size in pixels (follows resizes and full screen changes).
  int pixelWidth() const;
  int pixelHeight() const;
  // Drawable pixels per window point (above 1 on high-density screens). SDL reports the
  // pointer in points; multiply by this before Camera::ScreenToWorldPoint.
  float pixelsPerPoint() const;

  void SetTitle(const std::string& title);
  // Sets the window's icon (the one a desktop shows in its task bar and window switcher)
  // from the bytes of a PNG file, which are only read during the call; false (with a
  // log line) when they do not decode.
  bool SetIconPng(const unsigned char* png, size_t size);
  const std::string& title() const { return title_; }
  // Switches between desktop full screen and the windowed size; false if SDL refused.
  bool SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  bool vsync() const { return vsync_; }

  // Shows what has been drawn since the last Present.
  void Present();

  // Wall-clock milliseconds Create spent starting SDL's video, opening the window and
  // making its renderer, for start-up reports.
  struct CreationTimes {
    double video = 0, window = 0, renderer = 0;
  };
  const CreationTimes& creationTimes() const { return creationTimes_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string title_;
  bool vsync_ = false;
  CreationTimes creationTimes_;
};

}  // namespace engine
