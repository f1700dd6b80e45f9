#include "app/App.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Simulate.h"
#include "art/CardArt.h"
#include "art/Decks.h"
#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SvgDecks.h"
#include "menus/LauncherScene.h"
#include "platform/DataDir.h"
#include "platform/DebugMode.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "scores/ScoreStore.h"
#include "table/TableScene.h"
#ifdef __EMSCRIPTEN__
#include "app/web/PageRun.h"
#include "platform/web/Page.h"
#endif

namespace app {

namespace {

void printError(const std::string& message) {
  std::string line = "tenslots: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The message as a sentence in lines of about 60 characters: message boxes do not wrap.
std::string boxText(const std::string& message) {
  std::string text, line, word;
  auto flushWord = [&] {
    if (!line.empty() && line.size() + 1 + word.size() > 60) {
      text += line + "\n";
      line.clear();
    }
    if (!word.empty()) line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : message) {
    if (c == ' ')
      flushWord();
    else
      word.push_back(c);
  }
  flushWord();
  text += line + ".";
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// A start-up failure the player must see: on standard error, and in a message box in
// a window run with a display (never under automation, where nobody would close it).
int stopWith(const Options& options, int exitCode, const std::string& message) {
  printError(message);
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
#ifdef __EMSCRIPTEN__
  (void)options;
  (void)set;
  platform::web::showMessage(boxText(message));  // the page has no message boxes
#else
  if (!options.automation && !options.headless && (set("DISPLAY") || set("WAYLAND_DISPLAY")))
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ten Slots", boxText(message).c_str(), nullptr);
#endif
  return exitCode;
}

// The last flush, at quit. What it cannot save (a full disk, a read-only data
// directory) is told, as a start-up failure is, and the exit code says so; 0 when
// everything is stored.
int saveAtQuit(const Options& options) {
  if (platform::prefs().flush()) return 0;
  const std::string what = Utilities::UnsavedSummary();
  return stopWith(options, kExitUnsaved,
                  "the game quit with data it could not save in " + platform::dataPath("prefs.db") +
                      " (" + Utilities::UnsavedReason() +
                      "); not saved: " + (what.empty() ? std::string("some changes") : what));
}

// The data directory, its lock and the preference store; 0, or the exit code after
// telling the player. Never a game on an empty store in place of one that could not be
// opened: its first flush would overwrite the scores and the saved game.
int openDataDirectory(const Options& options, platform::DataDirLock& lock) {
  std::string why;
  if (!platform::setDataDir(options.dataDir, &why))
    return stopWith(options, kExitDataUnusable, "cannot use the data directory: " + why);
  switch (lock.take(platform::dataDir(), why)) {
    case platform::DataDirLock::Result::Taken:
      break;
    case platform::DataDirLock::Result::HeldElsewhere:
#ifdef __EMSCRIPTEN__
      return stopWith(options, kExitAlreadyRunning,
                      "the game is already running in another tab or window of this browser; "
                      "close it first");
#endif
      return stopWith(options, kExitAlreadyRunning,
                      "the game is already running with the data directory " + platform::dataDir() +
                          "; close it first, or start this copy with another --data-dir");
    case platform::DataDirLock::Result::Failed:
      return stopWith(options, kExitDataUnusable, "cannot use the data directory: " + why);
  }
  const std::string path = platform::dataPath("prefs.db");
  auto store = platform::PreferenceStore::open(path, &why);
  if (!store)
    return stopWith(options, kExitDataUnusable,
                    "cannot open the saved settings and scores in " + path + ": " + why +
                        ". Nothing was changed; put this right and start the game again");
  platform::setPrefs(std::move(store));
  return 0;
}

// Standard output carries only the driver's answers: they get a descriptor of their
// own and descriptor 1 is pointed at standard error, so a stray print from any
// library cannot break an answer line.
int takeOverStandardOutput() {
  std::fflush(stdout);
  int answers = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (answers < 0) return STDOUT_FILENO;
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  return answers;
}

}  // namespace

void setUpGame(engine::Engine& engine) {
  art::defineSprites();
  menus::registerSplashScene(engine);
  menus::registerLauncherScene(engine);
  table::registerTableScene(engine);
}

int runGame(const Options& options) {
  int answerFd = STDOUT_FILENO;
  if (options.automation) {
    // A client that goes away must end the run, not kill it mid-write.
    std::signal(SIGPIPE, SIG_IGN);
    answerFd = takeOverStandardOutput();
  }

  platform::setDebugMode(options.debug);
  platform::DataDirLock lock;  // held until the last flush below
  if (const int code = openDataDirectory(options, lock)) return code;
  if (options.seed) platform::seedRandom(*options.seed);
  if (const std::string why = storeChoices(options); !why.empty()) printError(why);
  menus::setOfflinePlay(options.offline);

  std::unique_ptr<engine::Backend> backend;
  if (options.headless) {
    backend = engine::createHeadlessBackend();
    // The area the canvas is fitted into, whose shape picks the arrangement.
    std::string why;
    backend->resizeWindow(options.width, options.height, why);
  } else {
    engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    std::string why;
    backend = engine::createSdlBackend(window, &why);
    // The window draws the installed decks' cards when librsvg can be loaded.
    art::setCardDeckProbe(&engine::SvgDecks::available);
    if (!backend) {
      printError("cannot open the window: " + (why.empty() ? std::string("unknown reason") : why));
      printError("without a display, run with --headless --automation");
      return 1;
    }
  }

#ifdef __EMSCRIPTEN__
  // The page runs the frames after this returns: the engine lives on with it.
  return web::runInPage(options, std::move(backend), [options] { return saveAtQuit(options); });
#endif
  int rc = 0;
  {
    engine::Engine engine(std::move(backend));
    setUpGame(engine);
    engine.loadScene(menus::kSplashSceneNumber);
    if (options.automation) {
      engine::Automation driver(engine, engine::Automation::fdSink(answerFd),
                                engine::Automation::fdOpen(answerFd));
      driver.startReader(STDIN_FILENO);
      rc = engine.run([&driver] { driver.betweenFrames(); });
    } else {
      rc = engine.run();
    }
  }
  // Whatever the game still holds goes to disk before the process ends: the last try.
  if (const int code = saveAtQuit(options)) return code;
  return rc;
}

int runFromCommandLine(int argc, char** argv) {
  std::string program = argc > 0 && argv[0] ? argv[0] : "tenslots";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty() && args[0] == "simulate")
    return simulateFromCommandLine(program, {args.begin() + 1, args.end()});
  ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    printError(parsed.error);
    std::fputs(usageText(program).c_str(), stderr);
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(usageText(program).c_str(), stdout);
    return 0;
  }
  return runGame(parsed.options);
}

}  // namespace app
