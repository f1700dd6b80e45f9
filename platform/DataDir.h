// The application's private data directory: per user by default, overridable
// with --data-dir. Created on first use.
#pragma once

#include <string>

namespace platform {

// $XDG_DATA_HOME/tenslots, else $HOME/.local/share/tenslots, else ./tenslots-data.
std::string defaultDataDir();
void setDataDir(const std::string& dir);  // creates it when missing
const std::string& dataDir();
// dataDir() + "/" + fileName.
std::string dataPath(const std::string& fileName);

}  // namespace platform
