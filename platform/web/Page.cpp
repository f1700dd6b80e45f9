/*
 * Forwards calls to C functions supplied by the page's script, turning its int answers into bool;
 * only prepare() bypasses the script and calls ICU directly.
 */
#include "platform/web/Page.h"

#include <unicode/putil.h>

// The page's side, in web/library.js.
extern "C" {
int tenslots_page_has_claim();
void tenslots_page_persist();
void tenslots_page_message(const char* utf8);
int tenslots_page_hardware_graphics();
}

namespace platform::web {

void prepare() { u_setDataDirectory("/icu"); }

bool tabHoldsClaim() { return tenslots_page_has_claim() != 0; }

void persistData() { tenslots_page_persist(); }

bool hardwareGraphics() { return tenslots_page_hardware_graphics() != 0; }

// Passed as a C string, so an embedded NUL ends the text.
void showMessage(const std::string& message) { tenslots_page_message(message.c_str()); }

}  // namespace platform::web
