#include "frontend/window/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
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

}  // namespace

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
