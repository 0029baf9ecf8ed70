#pragma once
// The SDL window, renderer and screen texture: the 640 × 400 screen scaled by nearest neighbour,
// a whole number of times where it fits, letterboxed to keep the aspect.
#include <memory>
#include <string>

#include "pc98/DisplayPicture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

class WindowDisplay {
 public:
  // False with `error` set when no window can be made (no display).
  bool open(int scale, std::string& error);

  // Shows the screen when it differs from the one shown, or when the window needs drawing.
  void show(const pc98::ScreenPixels& screen);
  // The window was exposed or resized: the next show draws even an unchanged screen.
  void invalidate() { stale_ = true; }
  void toggleFullscreen();
  void setTitle(const std::string& title);

 private:
  struct Deleter {
    void operator()(SDL_Window* w) const;
    void operator()(SDL_Renderer* r) const;
    void operator()(SDL_Texture* t) const;
  };
  void draw();

  std::unique_ptr<SDL_Window, Deleter> window_;
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  std::unique_ptr<pc98::ScreenPixels> shown_;
  bool stale_ = true;
};

}  // namespace frontend
