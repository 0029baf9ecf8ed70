#include <algorithm>

#include "device/Library.h"
#include "plot/GraphicsSystem.h"
#include "toolkit/Toolkit.h"

namespace toolkit {
namespace {

constexpr int32_t kNewLine = 2;
constexpr int32_t kCarriageReturn = 1;
constexpr int32_t kScrollUp = 1;
constexpr int32_t kScrollDown = 2;

struct Window {
  int32_t top = 0, bottom = 0, left = 0, right = 0;
};

Window windowOf(const device::Library& device) {
  Window w;
  device.GET_WINDOW(w.top, w.bottom, w.left, w.right);
  return w;
}

// Rows the list takes in the window.
int32_t rowsShown(const Window& w, int32_t n) {
  return std::min(w.bottom - w.top + 1, n);
}

}  // namespace

// Items the list does not hold are left out; never more bytes than an item has.
void Toolkit::writeItem(const TextList& items, int32_t i, int32_t width, int32_t lineEnd) {
  if (!items.has(i)) return;
  const auto shown =
      static_cast<std::size_t>(std::clamp<int64_t>(width, 0, static_cast<int64_t>(items.elementLength())));
  device_.PUT(items.item(i).first(shown), lineEnd);
}

// No new line follows the last item, so the window never scrolls.
void Toolkit::LIST_SHOW(const TextList& items, int32_t first, int32_t last, int32_t width, int32_t topRow,
                        int32_t col) {
  plot_.ensureInitialised();
  for (int32_t i = first; i < last; ++i) {
    device_.SET_CURSOR(topRow + i - first, col);
    writeItem(items, i, width, kNewLine);
  }
  device_.SET_CURSOR(topRow + last - first, col);
  writeItem(items, last, width, kCarriageReturn);
}

// Half a window on, so that about half of the previous view stays in sight.
void Toolkit::LIST_PAGE_DOWN(int32_t n, const TextList& items, int32_t& first, int32_t& last, int32_t width) {
  plot_.ensureInitialised();
  if (last >= n) return;
  const Window w = windowOf(device_);
  const int32_t h = rowsShown(w, n);
  first = last - h / 2;
  last = first + h - 1;
  if (last > n) {
    last = n;
    first = n - h + 1;
  }
  LIST_SHOW(items, first, last, width, w.top, w.left);
}

void Toolkit::LIST_PAGE_UP(int32_t n, const TextList& items, int32_t& first, int32_t& last, int32_t width) {
  plot_.ensureInitialised();
  if (first <= 1) return;
  const Window w = windowOf(device_);
  const int32_t h = rowsShown(w, n);
  last = first + h / 2;
  first = last - h + 1;
  if (first < 1) {
    first = 1;
    last = h;
  }
  LIST_SHOW(items, first, last, width, w.top, w.left);
}

void Toolkit::LIST_LINE_UP(int32_t, const TextList& items, int32_t& first, int32_t& last, int32_t width,
                           int32_t& cursorRow) {
  plot_.ensureInitialised();
  const Window w = windowOf(device_);
  if (cursorRow > w.top) {
    --cursorRow;
    return;
  }
  if (first <= 1) return;
  --first;
  --last;
  device_.SCROLL(kScrollDown);
  device_.SET_CURSOR(w.top, w.left);
  writeItem(items, first, width, kCarriageReturn);
}

void Toolkit::LIST_LINE_DOWN(int32_t n, const TextList& items, int32_t& first, int32_t& last, int32_t width,
                             int32_t& cursorRow) {
  plot_.ensureInitialised();
  const Window w = windowOf(device_);
  if (cursorRow - w.top + first >= n) return;
  if (cursorRow < w.bottom) {
    ++cursorRow;
    return;
  }
  ++first;
  ++last;
  device_.SCROLL(kScrollUp);
  device_.SET_CURSOR(w.bottom, w.left);
  writeItem(items, last, width, kCarriageReturn);
}

}  // namespace toolkit
