// The game's entry point; everything else lives in the app library.
#include "app/App.h"

int main(int argc, char** argv) { return app::runFromCommandLine(argc, argv); }
