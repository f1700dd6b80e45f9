#include "engine/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "engine/Engine.h"

namespace engine {
namespace {

struct Loop {
  Engine* engine = nullptr;
  std::function<void()> betweenFrames, atQuit;
  bool paused = false;
  long timer = 0;  // the timeout that ends an idle stretch at the next due wait
};

Loop* loop = nullptr;

}  // namespace

void wakeBrowserLoop() {
  if (!loop || !loop->paused) return;
  loop->paused = false;
  if (loop->timer) emscripten_clear_timeout(loop->timer);
  loop->timer = 0;
  emscripten_resume_main_loop();
}

namespace {

void resumeAfterTimeout(void*) {
  if (loop) loop->timer = 0;
  wakeBrowserLoop();
}

// Every event SDL takes from the page (input, resizes, the wake-up event that a
// submitted command sends) ends an idle stretch.
int onEvent(void*, SDL_Event*) {
  wakeBrowserLoop();
  return 0;
}

void frame(void*) {
  Loop& l = *loop;
  Engine& engine = *l.engine;
  if (l.betweenFrames) l.betweenFrames();
  if (!engine.quitRequested()) {
    engine.runFrame();
    if (engine.quitRequested() && l.betweenFrames) l.betweenFrames();
  }
  if (engine.quitRequested()) {
    emscripten_cancel_main_loop();
    SDL_DelEventWatch(&onEvent, nullptr);
    if (l.atQuit) l.atQuit();
    return;
  }
  const Engine::NextFrame next = engine.nextFrame();
  if (next.busy) return;
  // An event that came during the frame (a wake-up pushed by the frame's own work) is
  // for the next one: its watch found the loop running.
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
  // Nothing moves: no more animation frames until an event or the next due wait.
  emscripten_pause_main_loop();
  l.paused = true;
  if (next.due >= 0)
    l.timer = emscripten_set_timeout(&resumeAfterTimeout, next.due * 1000, nullptr);
}

}  // namespace

void runInBrowser(Engine& engine, std::function<void()> betweenFrames,
                  std::function<void()> atQuit) {
  loop = new Loop{&engine, std::move(betweenFrames), std::move(atQuit)};
  SDL_AddEventWatch(&onEvent, nullptr);
  // 0 frames per second: the browser's animation frames; no simulated infinite loop,
  // so the caller returns to the page.
  emscripten_set_main_loop_arg(&frame, nullptr, 0, 0);
}

bool browserLoopIdle() { return loop && loop->paused; }

}  // namespace engine

// Whether an entry field takes typed text now: the page then keeps the focus in a
// text element of its own, where an input method can compose.
extern "C" EMSCRIPTEN_KEEPALIVE int tenslots_text_input_active() {
  return SDL_IsTextInputActive() ? 1 : 0;
}

// Text the page's text element received whole (an input method's result, a paste, a
// character the keyboard events did not carry): typed text, as SDL's own would be, in
// pieces that fit its event and never split a character.
extern "C" EMSCRIPTEN_KEEPALIVE void tenslots_text(const char* utf8) {
  if (!utf8 || !SDL_IsTextInputActive()) return;
  const std::string text(utf8);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = std::min(text.size(), i + sizeof(SDL_TextInputEvent::text) - 1);
    while (end > i && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
      --end;
    if (end == i) break;  // not UTF-8: the rest is dropped
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    if (SDL_Window* w = SDL_GetKeyboardFocus()) e.text.windowID = SDL_GetWindowID(w);
    std::memcpy(e.text.text, text.data() + i, end - i);
    SDL_PushEvent(&e);
    i = end;
  }
}

// The page has something new to show (a font arrived): draw the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tenslots_wake() {
  engine::Engine::requestRedraw();
  engine::wakeBrowserLoop();
}
