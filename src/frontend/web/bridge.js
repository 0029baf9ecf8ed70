// The program's side of the page (Bridge.h): each call goes to the page object the page hands
// the module as `page`.
mergeInto(LibraryManager.library, {
  mv_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.sleep(timeoutMs, wakeUp);
    });
  },
  mv_next_event: function (kind, kindBytes, fields, text, textBytes) {
    const event = Module.page.nextEvent();
    if (!event) return 0;
    stringToUTF8(event.kind, kind, kindBytes);
    HEAP32.set([event.a | 0, event.b | 0, event.c | 0], fields >> 2);
    stringToUTF8(event.text || '', text, textBytes);
    return 1;
  },
  mv_present: function (rgba, width, height) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
  },
  mv_screen_text: function (utf8) {
    Module.page.screenText(UTF8ToString(utf8));
  },
  mv_tone: function (durationMs) {
    Module.page.tone(durationMs);
  },
  mv_page: function (ink, width, height) {
    Module.page.printed(HEAPU8.slice(ink, ink + width * height), width, height);
  },
  mv_shot: function (name, rgba, width, height) {
    Module.page.shot(UTF8ToString(name), HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
  },
  mv_dump: function (name, json) {
    Module.page.dump(UTF8ToString(name), UTF8ToString(json));
  },
  mv_console: function (utf8) {
    Module.page.console(UTF8ToString(utf8));
  },
});
