#pragma once
// What the desktop around the window can do.
struct SDL_Window;

namespace frontend {

// Whether asking for full screen is answered. Under X11 that is the window manager's part, and
// without one (a bare X server, Xvfb) or with one that knows no full screen (twm) the request
// goes unanswered, while SDL already takes the window for screen-sized. Other video systems
// answer it themselves.
bool fullscreenIsAnswered(SDL_Window* window);

}  // namespace frontend
