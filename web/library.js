// The page's side of platform/web/Page.cpp and app/web/PageRun.cpp, linked into the
// game's JavaScript with --js-library. The state they share with web/pre.js lives on
// Module (Module.tenslots).
mergeInto(LibraryManager.library, {
  tenslots_page_has_claim: function() {
    return Module.tenslots.claimed ? 1 : 0;
  },
  tenslots_page_hardware_graphics: function() {
    return Module.tenslots.hardwareGraphics() ? 1 : 0;
  },
  tenslots_page_persist: function() {
    Module.tenslots.persist();
  },
  tenslots_page_message: function(text) {
    Module.tenslots.showMessage(UTF8ToString(text));
  },
  tenslots_page_answer: function(line) {
    Module.tenslots.answer(UTF8ToString(line));
  },
  tenslots_page_ready: function(automation) {
    Module.tenslots.started(automation !== 0);
  },
  tenslots_page_fetch_font: function(name) {
    Module.tenslots.fetchFont(UTF8ToString(name));
  },
  tenslots_page_ended: function(code) {
    Module.tenslots.ended(code);
  },
});
