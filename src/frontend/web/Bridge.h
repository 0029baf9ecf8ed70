#pragma once
// What the page does for the program (bridge.js). The page keeps a queue of the person's input
// and of its own requests; the program takes them out at its idle points, so nothing calls into
// the program while it sleeps.
#include <cstdint>

extern "C" {

// Sleeps, returning to the browser, until the page has an event or timeoutMs has passed (-1: no
// timeout, 0: only what is due now).
void mv_wait(int timeoutMs);
// The next page event: its kind's name into kind, its a, b and c into fields[0..2] and its text,
// each NUL-terminated and cut to its buffer. 0 when there is none.
int mv_next_event(char* kind, int kindBytes, int32_t* fields, char* text, int textBytes);

// A frame: width × height pixels, R G B A bytes.
void mv_present(const uint8_t* rgba, int width, int height);
// The text screen's rows as UTF-8, one line each.
void mv_screen_text(const char* utf8);
// One buzzer tone of that length.
void mv_tone(int durationMs);
// A finished printer page: one byte per dot, 1 for ink.
void mv_page(const uint8_t* ink, int width, int height);
// A script's screenshot or an asked-for screen (name empty), R G B A bytes.
void mv_shot(const char* name, const uint8_t* rgba, int width, int height);
// A script's dump or an asked-for one (name empty).
void mv_dump(const char* name, const char* json);
void mv_console(const char* utf8);
}
