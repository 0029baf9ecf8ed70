#include "frontend/window/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace frontend {

namespace {

#ifdef SDL_VIDEO_DRIVER_X11
// A property of the root window as the window manager publishes it (EWMH): its 32-bit items.
std::vector<unsigned long> rootProperty(Display* display, const char* property, Atom itemType) {
  std::vector<unsigned long> items;
  const Atom name = XInternAtom(display, property, True);
  if (name == None) return items;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, 4096, False, itemType, &type, &format,
                         &count, &after, &data) == Success &&
      type == itemType && format == 32)
    items.assign(reinterpret_cast<const unsigned long*>(data),
                 reinterpret_cast<const unsigned long*>(data) + count);
  if (data) XFree(data);
  return items;
}

bool x11AnswersFullscreen(Display* display) {
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (fullscreen == None || rootProperty(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
    return false;
  const auto supported = rootProperty(display, "_NET_SUPPORTED", XA_ATOM);
  return std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}
#endif

// Non-ASCII as "?", which is what a title property in Latin-1 can hold of it.
std::string asciiOf(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c & 0xC0) == 0xC0) {
      out += utf8.compare(i, 3, "\u2014") == 0 ? '-' : '?';
    }
  }
  return out;
}

}  // namespace

void setWindowTitle(SDL_Window* window, const std::string& utf8) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
#ifdef SDL_VIDEO_DRIVER_X11
  // Under X, SDL converts the title through the C library's locale, which the program leaves at
  // "C": anything beyond ASCII would come out garbled in WM_NAME and be missing from
  // _NET_WM_NAME. WM_NAME gets the ASCII spelling, _NET_WM_NAME (what window managers show) the
  // UTF-8 one.
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    SDL_SetWindowTitle(window, asciiOf(utf8).c_str());
    Display* display = info.info.x11.display;
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XFlush(display);
    return;
  }
#endif
  SDL_SetWindowTitle(window, utf8.c_str());
}

bool fullscreenIsAnswered(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
#ifdef SDL_VIDEO_DRIVER_X11
  if (info.subsystem == SDL_SYSWM_X11) return x11AnswersFullscreen(info.info.x11.display);
#endif
  return true;
}

}  // namespace frontend
