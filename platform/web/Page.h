// What the browser build's page gives the platform: the tab's claim on the game's
// data (one tab at a time), the data directory's copy in IndexedDB, ICU's data file,
// and a place on the page for the messages a failed start ends with. The page's
// script (web/pre.js, web/library.js) does the browser's part before main runs.
#pragma once

#include <string>

namespace platform::web {

// Points ICU at the data file preloaded with the page; before any ICU call.
void prepare();
// Whether this tab holds the claim (the page asked the browser's lock manager for it
// before the game started; a second tab of the same site does not get it).
bool tabHoldsClaim();
// Copies the data directory to IndexedDB. Runs in the background; a copy asked for
// while one runs follows it, so the last flush always reaches the database.
void persistData();
// Whether the page's WebGL is drawn by a graphics card (not emulated on the processor),
// as the page found before the game started.
bool hardwareGraphics();
// Shows a message in the page instead of the game (a start that failed, the end).
void showMessage(const std::string& message);

}  // namespace platform::web
