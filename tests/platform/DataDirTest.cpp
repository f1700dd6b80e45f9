// Files of the data directory: private, never through a symbolic link, and the lock
// that keeps a second copy of the game off the same directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/DataDir.h"
#include "platform/TestDir.h"

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(PrivateFile, CreatedOrFoundFilesAreOwnerOnlyWhateverTheUmask) {
  TestDir dir;
  ScopedUmask anyoneMayRead(0);
  std::string error;
  int fd = platform::openPrivateFile(dir.file("new"), O_WRONLY | O_CREAT | O_APPEND, error);
  ASSERT_GE(fd, 0) << error;
  ASSERT_EQ(::write(fd, "x", 1), 1);
  ::close(fd);
  EXPECT_EQ(modeOf(dir.file("new")), 0600u);

  // A file left readable by others (an earlier version, a copy) is made private.
  std::ofstream(dir.file("old")) << "kept";
  ::chmod(dir.file("old").c_str(), 0644);
  fd = platform::openPrivateFile(dir.file("old"), O_RDONLY, error);
  ASSERT_GE(fd, 0) << error;
  ::close(fd);
  EXPECT_EQ(modeOf(dir.file("old")), 0600u);
  EXPECT_EQ(readAll(dir.file("old")), "kept");
}

TEST(PrivateFile, RefusesLinksDirectoriesAndFifos) {
  TestDir dir;
  std::ofstream(dir.file("target")) << "outside";
  fs::create_symlink(dir.file("target"), dir.file("link"));
  fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
  fs::create_directory(dir.file("folder"));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    int flags;
    const char* reason;
  } cases[] = {
      {"link", O_WRONLY | O_APPEND | O_CREAT, "symbolic link"},
      {"dangling", O_WRONLY | O_CREAT, "symbolic link"},  // would create the target
      {"folder", O_RDONLY, "not a regular file"},
      {"fifo", O_RDWR | O_CREAT, "not a regular file"},  // and does not hang
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(platform::openPrivateFile(dir.file(c.name), c.flags, error), -1) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  EXPECT_EQ(readAll(dir.file("target")), "outside");
  EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

TEST(DataDirLock, OneHolderAtATimeAndReleasedWithItsHolder) {
  TestDir dir;
  ScopedUmask anyoneMayRead(0);
  std::string error;
  auto first = std::make_unique<platform::DataDirLock>();
  ASSERT_EQ(first->take(dir.path(), error), platform::DataDirLock::Result::Taken) << error;
  EXPECT_EQ(modeOf(dir.file("tenslots.lock")), 0600u);
  {
    platform::DataDirLock second;
    EXPECT_EQ(second.take(dir.path() + "/", error), platform::DataDirLock::Result::HeldElsewhere);
  }
  first.reset();
  platform::DataDirLock third;
  EXPECT_EQ(third.take(dir.path(), error), platform::DataDirLock::Result::Taken) << error;

  // A lock file that is a link is not followed: the directory cannot be used.
  TestDir other;
  std::ofstream(other.file("target")) << "x";
  fs::create_symlink(other.file("target"), other.file("tenslots.lock"));
  platform::DataDirLock linked;
  EXPECT_EQ(linked.take(other.path(), error), platform::DataDirLock::Result::Failed);
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(platform::DataDirLock().take(other.file("missing"), error),
            platform::DataDirLock::Result::Failed);
}
