#include "app/App.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/LauncherStandIn.h"
#include "art/CardArt.h"
#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "table/TableScene.h"

namespace app {

namespace {

void printError(const std::string& message) {
  std::string line = "tenslots: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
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
  table::registerTableScene(engine);
  registerLauncherStandIn(engine);
}

int runGame(const Options& options) {
  int answerFd = STDOUT_FILENO;
  if (options.automation) {
    // A client that goes away must end the run, not kill it mid-write.
    std::signal(SIGPIPE, SIG_IGN);
    answerFd = takeOverStandardOutput();
  }

  platform::setDataDir(options.dataDir.empty() ? platform::defaultDataDir() : options.dataDir);
  platform::setPrefs(platform::PreferenceStore::open(platform::dataPath("prefs.db")));
  if (options.seed) platform::seedRandom(*options.seed);

  std::unique_ptr<engine::Backend> backend;
  if (options.headless) {
    backend = engine::createHeadlessBackend();
  } else {
    engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    std::string why;
    backend = engine::createSdlBackend(window, &why);
    if (!backend) {
      printError("cannot open the window: " + (why.empty() ? std::string("unknown reason") : why));
      printError("without a display, run with --headless --automation");
      return 1;
    }
  }

  int rc = 0;
  {
    engine::Engine engine(std::move(backend));
    setUpGame(engine);
    loadPlayerNames();
    engine.loadScene(table::kTableSceneNumber);
    if (options.automation) {
      engine::Automation driver(engine, engine::Automation::fdSink(answerFd));
      driver.startReader(STDIN_FILENO);
      rc = engine.run([&driver] { driver.betweenFrames(); });
    } else {
      rc = engine.run();
    }
  }
  // Whatever the game still holds goes to disk before the process ends.
  platform::prefs().flush();
  return rc;
}

int runFromCommandLine(int argc, char** argv) {
  std::string program = argc > 0 && argv[0] ? argv[0] : "tenslots";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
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
