#include "app/web/PageRun.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "app/App.h"
#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/web/BrowserLoop.h"
#include "menus/LauncherScene.h"
#include "platform/Log.h"
#include "platform/web/Page.h"

// The page's side, in web/library.js.
extern "C" {
void tenslots_page_answer(const char* line);
void tenslots_page_ready(int automation);
void tenslots_page_ended(int code);
}

namespace app::web {
namespace {

// They live as long as the page: the frames run after main has returned.
engine::Engine* pageEngine = nullptr;
engine::Automation* pageDriver = nullptr;

}  // namespace

int runInPage(const Options& options, std::unique_ptr<engine::Backend> backend,
              std::function<int()> atQuit) {
  pageEngine = new engine::Engine(std::move(backend));
  setUpGame(*pageEngine);
  pageEngine->loadScene(menus::kSplashSceneNumber);
  std::function<void()> betweenFrames;
  if (options.automation) {
    // Each answer resolves the page's oldest unanswered command, in order.
    pageDriver = new engine::Automation(
        *pageEngine,
        [](const std::string& line) {
          tenslots_page_answer(line.c_str());
          return true;
        },
        [] { return true; });
    betweenFrames = [] { pageDriver->betweenFrames(); };
  }
  engine::runInBrowser(*pageEngine, std::move(betweenFrames), [atQuit = std::move(atQuit)] {
    const int code = atQuit ? atQuit() : 0;
    tenslots_page_ended(code);
  });
  tenslots_page_ready(options.automation ? 1 : 0);
  return 0;
}

}  // namespace app::web

// The page's command entry: one automation line, answered through tenslots_page_answer.
extern "C" EMSCRIPTEN_KEEPALIVE void tenslots_command(const char* line) {
  using app::web::pageDriver;
  if (pageDriver == nullptr) {
    tenslots_page_answer(R"({"ok":false,"error":"the page was opened without ?automation=1"})");
    return;
  }
  pageDriver->submit(line ? line : "");
}

// Whether the frame loop stands still because nothing moves.
extern "C" EMSCRIPTEN_KEEPALIVE int tenslots_idle() { return engine::browserLoopIdle() ? 1 : 0; }
