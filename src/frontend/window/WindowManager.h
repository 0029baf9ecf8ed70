#pragma once
// What the desktop around the window can do.
#include <string>

struct SDL_Window;

namespace frontend {

// Whether asking for full screen is answered. Under X11 that is the window manager's part, and
// without one (a bare X server, Xvfb) or with one that knows no full screen (twm) the request
// goes unanswered, while SDL already takes the window for screen-sized. Other video systems
// answer it themselves.
bool fullscreenIsAnswered(SDL_Window* window);

// The window's title, in UTF-8 whatever the program's locale.
void setWindowTitle(SDL_Window* window, const std::string& utf8);

}  // namespace frontend
