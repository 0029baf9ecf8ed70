#pragma once
// The SDL window, renderer and screen texture: the 640 × 400 screen scaled by nearest neighbour,
// a whole number of times where it fits, letterboxed to keep the aspect (square pixels, or the
// 4:3 picture of a PC-98 monitor).
#include <memory>
#include <string>

#include "pc98/DisplayPicture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

class WindowDisplay {
 public:
  // False with `error` set when no window can be made (no display). `note`: a line for the
  // person when the window had to open smaller than `scale` to fit the screen.
  bool open(int scale, bool monitorAspect, std::string& error, std::string& note);

  // Shows the screen when it differs from the one shown, or when the window needs drawing.
  void show(const pc98::ScreenPixels& screen);
  // The window was exposed or resized: the next show draws even an unchanged screen.
  void invalidate() { stale_ = true; }
  // Draws the screen shown last again if the window needs it.
  void refresh() {
    if (stale_) show(*shown_);
  }
  void toggleFullscreen();
  void setTitle(const std::string& title);

 private:
  struct Deleter {
    void operator()(SDL_Window* w) const;
    void operator()(SDL_Renderer* r) const;
    void operator()(SDL_Texture* t) const;
  };
  void draw();
  void place(int scale, std::string& note);
  void toggleByHand();

  std::unique_ptr<SDL_Window, Deleter> window_;
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  std::unique_ptr<pc98::ScreenPixels> shown_;
  bool stale_ = true;
  int pictureHeight_ = pc98::kScreenHeight;
  // Full screen made by resizing the window itself, and the place to put it back.
  bool fullByHand_ = false;
  int savedX_ = 0, savedY_ = 0, savedWidth_ = 0, savedHeight_ = 0;
};

}  // namespace frontend
