#include "frontend/window/WindowDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "frontend/window/WindowFit.h"
#include "frontend/window/WindowManager.h"
#include "pc98/Screen.h"

namespace frontend {

void WindowDisplay::Deleter::operator()(SDL_Window* w) const {
  SDL_DestroyWindow(w);
}
void WindowDisplay::Deleter::operator()(SDL_Renderer* r) const {
  SDL_DestroyRenderer(r);
}
void WindowDisplay::Deleter::operator()(SDL_Texture* t) const {
  SDL_DestroyTexture(t);
}

bool WindowDisplay::open(int scale, bool monitorAspect, std::string& error, std::string& note) {
  pictureHeight_ = monitorAspect ? kMonitorPictureHeight : pc98::kScreenHeight;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // One 640 × 400 texture, redrawn only when the screen changes: the software renderer does that
  // cheaply everywhere, where OpenGL without a graphics card (Mesa's llvmpipe) costs the processor
  // more at every frame than the whole idle budget. SDL_RENDER_DRIVER still chooses another.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_.reset(SDL_CreateWindow("mriview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 pc98::kScreenWidth, pictureHeight_,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (renderer_)
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     pc98::kScreenWidth, pc98::kScreenHeight));
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  panel_ = std::make_unique<WindowPanel>();
  std::string panelError;
  const bool panelOpen = panel_->open(panelError);
  SDL_SetWindowMinimumSize(window_.get(), pc98::kScreenWidth / 4, pictureHeight_ / 4);
  place(scale, note);
  SDL_ShowWindow(window_.get());
  // A window manager's frame is known once the window is shown; the window and its frame fit.
  place(scale, note);
  if (!panelOpen) note += "mriview: the window has no English panel: " + panelError + "\n";
  shown_ = std::make_unique<pc98::ScreenPixels>();
  return true;
}

// Centred in the usable area of its display (without panels and docks), at the largest scale up
// to the one asked for that fits there.
void WindowDisplay::place(int scale, std::string& note) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    SDL_SetWindowSize(window_.get(), pc98::kScreenWidth * scale + panelWidth(pictureHeight_ * scale),
                      pictureHeight_ * scale);
    SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  usable = {usable.x + left, usable.y + top, usable.w - left - right, usable.h - top - bottom};
  const WindowFit fit = fitWindowBeside(scale, pictureHeight_, usable.w, usable.h,
                                        [this](int height) { return panelWidth(height); });
  SDL_SetWindowSize(window_.get(), fit.width, fit.height);
  SDL_SetWindowPosition(window_.get(), usable.x + (usable.w - fit.width) / 2,
                        usable.y + (usable.h - fit.height) / 2);
  note.clear();
  if (fit.scale == scale) return;
  note = "mriview: --scale " + std::to_string(scale) + " does not fit the screen's usable " +
         std::to_string(usable.w) + " x " + std::to_string(usable.h) + "; the window opens at " +
         (fit.scale ? "scale " + std::to_string(fit.scale)
                    : std::to_string(fit.width - panelWidth(fit.height)) + " x " + std::to_string(fit.height)) +
         "\n";
}

void WindowDisplay::show(const pc98::ScreenPixels& screen) {
  if (!stale_ && std::memcmp(shown_->data(), screen.data(), sizeof(pc98::ScreenPixels)) == 0) return;
  *shown_ = screen;
  SDL_UpdateTexture(texture_.get(), nullptr, shown_->data(), pc98::kScreenWidth * sizeof(uint32_t));
  draw();
  stale_ = false;
}

int WindowDisplay::panelWidth(int pictureHeight) const {
  return panelShown() ? WindowPanel::widthFor(pictureHeight) : 0;
}

void WindowDisplay::draw() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  // The panel takes its strip on the right; the picture is fitted into the rest, so the two
  // never overlap.
  const int beside = panelBeside(width, height, pictureHeight_, panelWidth(height), WindowPanel::kLeastWidth);
  width -= beside;
  double scale =
      std::min(static_cast<double>(width) / pc98::kScreenWidth, static_cast<double>(height) / pictureHeight_);
  if (scale >= 1) scale = static_cast<int>(scale);
  const int w = static_cast<int>(pc98::kScreenWidth * scale), h = static_cast<int>(pictureHeight_ * scale);
  const SDL_Rect target{(width - w) / 2, (height - h) / 2, w, h};
  auto frame = [&](bool withPanel) {
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    if (withPanel) panel_->draw(renderer_.get(), SDL_Rect{width, 0, beside, height});
    SDL_RenderPresent(renderer_.get());
  };
  // The screen's first frame does not wait for the panel's fonts: the panel follows at once.
  if (beside > 0 && !presented_) frame(false);
  presented_ = true;
  frame(beside > 0);
}

void WindowDisplay::toggleFullscreen() {
  stale_ = true;
  if (fullByHand_ || !fullscreenIsAnswered(window_.get())) return toggleByHand();
  const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Nobody answers a request for full screen here, so the window covers its display itself: with
// no manager in between, the X server gives it the size at once, and SDL learns it from there.
void WindowDisplay::toggleByHand() {
  SDL_Window* window = window_.get();
  if (fullByHand_) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, savedWidth_, savedHeight_);
    SDL_SetWindowPosition(window, savedX_, savedY_);
    fullByHand_ = false;
    return;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return;
  SDL_GetWindowPosition(window, &savedX_, &savedY_);
  SDL_GetWindowSize(window, &savedWidth_, &savedHeight_);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
  fullByHand_ = true;
}

void WindowDisplay::describe(const ScreenGuide& guide) {
  if (panel_ && panel_->follow(guide) && panel_->shown()) stale_ = true;
}

void WindowDisplay::togglePanel() {
  if (!panel_ || !panel_->available()) return;
  SDL_Window* window = window_.get();
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int before = panelWidth(height);
  panel_->toggle();
  stale_ = true;
  const bool full = fullByHand_ || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED));
  if (!full) SDL_SetWindowSize(window, width - before + panelWidth(height), height);
}

void WindowDisplay::setTitle(const std::string& title) {
  setWindowTitle(window_.get(), title);
}

}  // namespace frontend
