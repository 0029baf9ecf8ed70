#include "frontend/window/WindowPanel.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "pc98/DisplayPicture.h"

namespace frontend {

namespace {

constexpr SDL_Color kBackground{24, 24, 32, 255};
constexpr SDL_Color kText{225, 225, 225, 255};
constexpr SDL_Color kHeading{255, 210, 90, 255};
constexpr SDL_Color kQuiet{150, 150, 165, 255};
constexpr SDL_Color kTerm{140, 220, 140, 255};
// Unifont's glyphs are drawn on a 16-pixel grid: other sizes smear them.
constexpr int kJapaneseSize = 16;

int fontSizeFor(int height) {
  return std::clamp(height / 30, 12, 17);
}

struct Line {
  std::string text;
  SDL_Color colour;
  bool bold = false;
  int indent = 0;  // in font sizes
  int gapBefore = 0;
  bool japanese = false;
};

std::vector<Line> linesOf(const ScreenGuide& guide) {
  std::string name(screenName(guide.screen));
  if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  std::vector<Line> lines{{name, kHeading, true}};
  if (!guide.highlighted.empty()) {
    lines.push_back({"Highlighted", kQuiet, false, 0, 1});
    lines.push_back({guide.highlighted, kText, false, 1});
  }
  if (!guide.keys.empty()) lines.push_back({"Keys here", kQuiet, false, 0, 1});
  for (const KeyHint& key : guide.keys) lines.push_back({key.keys + ": " + key.does, kText, false, 1});
  if (!guide.texts.empty()) lines.push_back({"On the screen", kQuiet, false, 0, 1});
  for (const ScreenText* text : guide.texts) {
    lines.push_back({std::string(text->text), kTerm, false, 1, 0, true});
    lines.push_back({std::string(text->meaning) + " (" + std::string(text->where) + ")", kText, false, 2});
  }
  lines.push_back({std::string(kPanelKeyName) + " hides this panel", kQuiet, false, 0, 1});
  return lines;
}

}  // namespace

struct WindowPanel::Fonts {
  int size = 0;
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  // The Japanese texts as they stand on the screen; without their font only the meanings show.
  TTF_Font* japanese = nullptr;

  ~Fonts() { close(); }
  void close() {
    if (regular) TTF_CloseFont(regular);
    if (bold) TTF_CloseFont(bold);
    if (japanese) TTF_CloseFont(japanese);
    regular = bold = japanese = nullptr;
  }
  bool open(int pointSize) {
    if (pointSize == size && regular) return true;
    close();
    size = pointSize;
    regular = TTF_OpenFont(MRIVIEW_PANEL_FONT_DIR "/DejaVuSans.ttf", pointSize);
    bold = TTF_OpenFont(MRIVIEW_PANEL_FONT_DIR "/DejaVuSans-Bold.ttf", pointSize + 2);
    japanese = TTF_OpenFont(MRIVIEW_PANEL_JAPANESE_FONT, kJapaneseSize);
    return regular && bold;
  }
};

WindowPanel::WindowPanel() = default;

WindowPanel::~WindowPanel() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (fonts_) {
    fonts_.reset();
    TTF_Quit();
  }
}

bool WindowPanel::open(std::string& error) {
  if (TTF_Init() != 0) {
    error = TTF_GetError();
    shown_ = false;
    return false;
  }
  // The fonts themselves open at the size the window asks for, when the panel is first drawn.
  fonts_ = std::make_unique<Fonts>();
  for (const char* font : {MRIVIEW_PANEL_FONT_DIR "/DejaVuSans.ttf", MRIVIEW_PANEL_FONT_DIR "/DejaVuSans-Bold.ttf"}) {
    if (::access(font, R_OK) == 0) continue;
    error = std::string("no font ") + font + " (fonts-dejavu-core): " + std::strerror(errno);
    fonts_.reset();
    TTF_Quit();
    shown_ = false;
    return false;
  }
  return true;
}

int WindowPanel::widthFor(int height) {
  return fontSizeFor(height) * 24;
}

bool WindowPanel::follow(const ScreenGuide& guide) {
  if (guide == guide_) return false;
  guide_ = guide;
  stale_ = true;
  return true;
}

void WindowPanel::draw(SDL_Renderer* renderer, const SDL_Rect& area) {
  if (!fonts_ || !shown_ || area.w <= 0 || area.h <= 0) return;
  if (stale_ || !texture_ || textureWidth_ != area.w || textureHeight_ != area.h)
    render(renderer, area.w, area.h);
  if (texture_) SDL_RenderCopy(renderer, texture_, nullptr, &area);
}

// The whole panel as one texture, made again only when the guide or the panel's size changes.
void WindowPanel::render(SDL_Renderer* renderer, int width, int height) {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  stale_ = false;
  textureWidth_ = width;
  textureHeight_ = height;
  if (!fonts_->open(fontSizeFor(height))) return;
  SDL_Surface* panel = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!panel) return;
  SDL_FillRect(panel, nullptr, SDL_MapRGB(panel->format, kBackground.r, kBackground.g, kBackground.b));
  const int em = fonts_->size;
  const int margin = em;
  int y = margin;
  for (const Line& line : linesOf(guide_)) {
    y += line.gapBefore * em / 2;
    const int x = margin + line.indent * em;
    TTF_Font* font = line.japanese ? fonts_->japanese : line.bold ? fonts_->bold : fonts_->regular;
    if (!font) continue;
    SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, line.text.c_str(), line.colour,
                                                       static_cast<uint32_t>(std::max(em, width - x - margin)));
    if (!text) continue;
    // What does not fit below is left out rather than squeezed; a Japanese text only with room
    // for its meaning below it.
    if (y + text->h + (line.japanese ? TTF_FontLineSkip(fonts_->regular) : 0) > height - margin) {
      SDL_FreeSurface(text);
      break;
    }
    SDL_Rect place{x, y, text->w, text->h};
    SDL_BlitSurface(text, nullptr, panel, &place);
    y += text->h;
    SDL_FreeSurface(text);
  }
  texture_ = SDL_CreateTextureFromSurface(renderer, panel);
  SDL_FreeSurface(panel);
}

}  // namespace frontend
