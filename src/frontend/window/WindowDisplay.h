#pragma once
// The SDL window, renderer and screen texture: the 640 × 400 screen scaled by nearest neighbour,
// a whole number of times where it fits, letterboxed to keep the aspect (square pixels, or the
// 4:3 picture of a PC-98 monitor), with the English panel (WindowPanel) to its right.
#include <memory>
#include <string>

#include "frontend/window/WindowPanel.h"
#include "pc98/DisplayPicture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

class WindowDisplay {
 public:
  // False with `error` set when no window can be made (no display). `note`: lines for the
  // person when the window had to open smaller than `scale` to fit the screen, or without its
  // panel.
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

  // What the panel explains; the next show draws it when it changed.
  void describe(const ScreenGuide& guide);
  // Shows or hides the panel; a window of its own size grows or shrinks by its width.
  void togglePanel();
  bool panelShown() const { return panel_ && panel_->shown(); }

 private:
  struct Deleter {
    void operator()(SDL_Window* w) const;
    void operator()(SDL_Renderer* r) const;
    void operator()(SDL_Texture* t) const;
  };
  void draw();
  // The panel's width beside a picture that tall, 0 while it is hidden.
  int panelWidth(int pictureHeight) const;
  void place(int scale, std::string& note);
  void toggleByHand();

  std::unique_ptr<SDL_Window, Deleter> window_;
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  // After the texture: its own texture goes before the renderer does.
  std::unique_ptr<WindowPanel> panel_;
  std::unique_ptr<pc98::ScreenPixels> shown_;
  bool stale_ = true;
  bool presented_ = false;
  int pictureHeight_ = pc98::kScreenHeight;
  // Full screen made by resizing the window itself, and the place to put it back.
  bool fullByHand_ = false;
  int savedX_ = 0, savedY_ = 0, savedWidth_ = 0, savedHeight_ = 0;
};

}  // namespace frontend
