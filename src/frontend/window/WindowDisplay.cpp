#include "frontend/window/WindowDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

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

bool WindowDisplay::open(int scale, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // One 640 × 400 texture, redrawn only when the screen changes: the software renderer does that
  // cheaply everywhere, where OpenGL without a graphics card (Mesa's llvmpipe) costs the processor
  // more at every frame than the whole idle budget. SDL_RENDER_DRIVER still chooses another.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_.reset(SDL_CreateWindow("mriview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 pc98::kScreenWidth * scale, pc98::kScreenHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (renderer_)
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     pc98::kScreenWidth, pc98::kScreenHeight));
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), pc98::kScreenWidth / 2, pc98::kScreenHeight / 2);
  shown_ = std::make_unique<pc98::ScreenPixels>();
  return true;
}

void WindowDisplay::show(const pc98::ScreenPixels& screen) {
  if (!stale_ && std::memcmp(shown_->data(), screen.data(), sizeof(pc98::ScreenPixels)) == 0) return;
  *shown_ = screen;
  SDL_UpdateTexture(texture_.get(), nullptr, shown_->data(), pc98::kScreenWidth * sizeof(uint32_t));
  draw();
  stale_ = false;
}

void WindowDisplay::draw() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  double scale = std::min(static_cast<double>(width) / pc98::kScreenWidth,
                          static_cast<double>(height) / pc98::kScreenHeight);
  if (scale >= 1) scale = static_cast<int>(scale);
  const int w = static_cast<int>(pc98::kScreenWidth * scale),
            h = static_cast<int>(pc98::kScreenHeight * scale);
  const SDL_Rect target{(width - w) / 2, (height - h) / 2, w, h};
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
  SDL_RenderPresent(renderer_.get());
}

void WindowDisplay::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_ = true;
}

void WindowDisplay::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_.get(), title.c_str());
}

}  // namespace frontend
