#pragma once
// The English panel beside the PC-98 screen: which screen it is, what the highlighted item does,
// the keys that work there and the meanings of the Japanese texts on it (ScreenGuide), drawn
// with SDL_ttf in a Debian font. It is the window's alone: screenshots, dumps and recordings
// come from the machine and never hold it.
#include <memory>
#include <string>

#include "frontend/common/ScreenGuide.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace frontend {

// The key that shows and hides the panel: one the PC-98 keyboard has not got, so the program
// never reads it.
inline constexpr const char* kPanelKeyName = "F11";

class WindowPanel {
 public:
  WindowPanel();
  ~WindowPanel();
  WindowPanel(const WindowPanel&) = delete;
  WindowPanel& operator=(const WindowPanel&) = delete;

  // False with `error` set when its font cannot be opened; the window goes on without a panel.
  bool open(std::string& error);

  // Its width beside a picture `height` pixels tall, and the least it is drawn in.
  static int widthFor(int height);
  static constexpr int kLeastWidth = 12 * 24;

  bool available() const { return fonts_ != nullptr; }
  bool shown() const { return shown_; }
  void toggle() { shown_ = !shown_ && available(); }
  // True when the guide differs from the one drawn.
  bool follow(const ScreenGuide& guide);
  void draw(SDL_Renderer* renderer, const SDL_Rect& area);

 private:
  struct Fonts;
  void render(SDL_Renderer* renderer, int width, int height);

  std::unique_ptr<Fonts> fonts_;
  bool shown_ = true;
  ScreenGuide guide_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool stale_ = true;
};

}  // namespace frontend
