// Every services test runs on a data directory of its own, with no session bus, so
// passwords go to the private file there and never to the machine's keyring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/DataDir.h"

namespace {

class ServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path() / "tenslots-services-XXXXXX";
    if (char* made = ::mkdtemp(pattern.data())) dir_ = made;
    platform::setDataDir(dir_);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServicesEnvironment);

}  // namespace
