// The game's entry point; everything else lives in the app library.
#include "app/App.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  platform::web::prepare();
#endif
  return app::runFromCommandLine(argc, argv);
}
