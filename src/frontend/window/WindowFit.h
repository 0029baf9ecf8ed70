#pragma once
// The window's first size: the screen at --scale times, or the largest whole factor below that
// fits the display's usable area, so that no part of the window starts off the screen.
#include <algorithm>

#include "pc98/DisplayPicture.h"

namespace frontend {

// The 400 lines as a PC-98 monitor showed them: a 4:3 picture, each pixel 1.2 times as tall as wide.
constexpr int kMonitorPictureHeight = pc98::kScreenWidth * 3 / 4;

struct WindowFit {
  int width = 0;
  int height = 0;
  int scale = 0;  // 0: not even one screen fits, and the window is the fitting fraction of it
};

// pictureHeight: kScreenHeight for square pixels, kMonitorPictureHeight for 4:3.
constexpr WindowFit fitWindow(int scale, int pictureHeight, int usableWidth, int usableHeight) {
  const int fits = std::min({scale, usableWidth / pc98::kScreenWidth, usableHeight / pictureHeight});
  if (fits >= 1) return {pc98::kScreenWidth * fits, pictureHeight * fits, fits};
  // Width over height of the picture decides which side touches the edge.
  if (usableWidth * pictureHeight <= usableHeight * pc98::kScreenWidth)
    return {usableWidth, usableWidth * pictureHeight / pc98::kScreenWidth, 0};
  return {usableHeight * pc98::kScreenWidth / pictureHeight, usableHeight, 0};
}

// The same with something `besideFor(height)` pixels wide beside the picture (the English panel):
// the picture keeps the whole factor that fits with it; the width returned includes it.
template <class Beside>
constexpr WindowFit fitWindowBeside(int scale, int pictureHeight, int usableWidth, int usableHeight,
                                    Beside besideFor) {
  for (int fits = scale; fits >= 1; --fits)
    if (pc98::kScreenWidth * fits + besideFor(pictureHeight * fits) <= usableWidth &&
        pictureHeight * fits <= usableHeight)
      return {pc98::kScreenWidth * fits + besideFor(pictureHeight * fits), pictureHeight * fits, fits};
  WindowFit fit = fitWindow(1, pictureHeight, usableWidth - besideFor(pictureHeight), usableHeight);
  fit.width += besideFor(fit.height);
  return fit;
}

// How wide the panel is drawn in a window `width` x `height` (resized, full screen): `wanted`, or
// narrower down to `least` where that lets the picture keep a whole factor (a picture shrunk
// below scale 1 for the panel's sake would smear every glyph).
constexpr int panelBeside(int width, int height, int pictureHeight, int wanted, int least) {
  if (wanted <= 0) return 0;
  for (int fits = std::min(width / pc98::kScreenWidth, height / pictureHeight); fits >= 1; --fits)
    if (width - pc98::kScreenWidth * fits >= least) return std::min(wanted, width - pc98::kScreenWidth * fits);
  return std::min(wanted, width / 2);
}

}  // namespace frontend
