#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/LogPanel.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/DataDir.h"
#include "platform/StderrTo.h"
#include "platform/TestDir.h"
#include "scores/DataFiles.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override { platform::setDataDir(dir_.path()); }
  TestDir dir_;
};

}  // namespace

TEST_F(DataFiles, CheckFileSeesOnlyPlainFilesDirectlyInTheDataDirectory) {
  std::ofstream(dir_.file("qelvo.dat")) << "dznO1YGnqA8=\n";
  fs::create_directory(dir_.file("hand8.txt"));
  fs::create_directory(dir_.file("sub"));
  std::ofstream(dir_.file("sub/inner.txt")) << "x";
  std::ofstream(dir_.path() + "/../tenslots-outside-probe") << "x";
  fs::create_symlink(dir_.file("qelvo.dat"), dir_.file("linked.dat"));
  struct Case {
    std::string name;
    bool exists;
  };
  const Case cases[] = {
      {"qelvo.dat", true},
      {"hand8.txt", false},   // a directory
      {"linked.dat", false},  // a link, even to a plain file
      {"config.dat", false},
      {"", false},
      {".", false},
      {"sub/inner.txt", false},
      {"../tenslots-outside-probe", false},
      {"..", false},
      {dir_.file("qelvo.dat"), false},  // absolute paths are names with "/"
      {std::string("qelvo.dat\0x", 11), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Utilities::CheckFile(c.name), c.exists) << c.name;
  fs::remove(dir_.path() + "/../tenslots-outside-probe");
}

TEST_F(DataFiles, LogLinesAppendInOrderAndEmptyLogDeletesTheFile) {
  Utilities::EmptyLog();  // no file yet: nothing to do
  EXPECT_TRUE(Utilities::WriteLog("first"));
  EXPECT_TRUE(Utilities::WriteLog("zweite Zeile \xE2\x9C\x93"));
  EXPECT_EQ(readAll(dir_.file("log.txt")), "first\nzweite Zeile \xE2\x9C\x93\n");
  Utilities::EmptyLog();
  EXPECT_FALSE(fs::exists(dir_.file("log.txt")));
  EXPECT_TRUE(Utilities::WriteLog("again"));
  EXPECT_EQ(readAll(dir_.file("log.txt")), "again\n");
}

// One message, one line: line breaks and backslashes are escaped, reversibly.
TEST_F(DataFiles, EachMessageIsOneLine) {
  struct Case {
    std::string message, line;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"two\nlines", "two\\nlines"},
      {"windows\r\nline\r\n", "windows\\r\\nline\\r\\n"},
      {"C:\\new\\table", "C:\\\\new\\\\table"},
      {"\\n as typed", "\\\\n as typed"},  // not to be read back as a line break
      {"", ""},
  };
  std::string expected;
  for (const auto& c : cases) {
    EXPECT_TRUE(Utilities::WriteLog(c.message));
    expected += c.line + "\n";
  }
  EXPECT_EQ(readAll(dir_.file("log.txt")), expected);
}

// The log stays within about 1 MB across any number of messages and runs: an append that
// would pass the cap first drops the oldest half, in whole lines.
TEST_F(DataFiles, LogIsCappedByDroppingItsOldestHalf) {
  constexpr std::size_t kCap = 1 << 20;
  auto message = [](int n) { return "message " + std::to_string(n) + " " + std::string(990, 'x'); };
  std::size_t largest = 0, drops = 0, last = 0;
  constexpr int kMessages = 2500;
  StderrTo quiet("/dev/null");  // 2.5 MB of echoes
  for (int n = 0; n < kMessages; ++n) {
    ASSERT_TRUE(Utilities::WriteLog(message(n)));
    const std::size_t size = fs::file_size(dir_.file("log.txt"));
    if (size < last) {
      ++drops;
      EXPECT_GT(size, kCap / 2 - 2000);  // about half was kept
      EXPECT_LT(size, kCap / 2 + 2000);
    }
    largest = std::max(largest, size);
    last = size;
  }
  EXPECT_LE(largest, kCap);
  EXPECT_GT(largest, kCap - 2000);
  EXPECT_GE(drops, 3u);
  EXPECT_FALSE(fs::exists(dir_.file("log.txt.new")));

  // Whole lines only, consecutive, the newest last.
  std::ifstream in(dir_.file("log.txt"));
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  const int first = kMessages - static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(lines[i], message(first + static_cast<int>(i))) << i;

  // A single huge message is cut, so that it cannot take the whole log either.
  ASSERT_TRUE(Utilities::WriteLog(std::string(3 * kCap, 'y')));
  const std::string text = readAll(dir_.file("log.txt"));
  EXPECT_LE(text.size(), kCap);
  EXPECT_NE(text.find(std::string(kCap / 4, 'y') + " [" + std::to_string(3 * kCap - kCap / 4) +
                      " more bytes not logged]\n"),
            std::string::npos);
}

// The log is the owner's alone and never written through a link.
TEST_F(DataFiles, LogIsPrivateAndNotFollowedThroughALink) {
  {
    ScopedUmask anyoneMayRead(0);
    EXPECT_TRUE(Utilities::WriteLog("private"));
  }
  struct stat st {};
  ASSERT_EQ(::stat(dir_.file("log.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  Utilities::EmptyLog();
  std::ofstream(dir_.file("elsewhere")) << "kept\n";
  fs::create_symlink(dir_.file("elsewhere"), dir_.file("log.txt"));
  EXPECT_FALSE(Utilities::WriteLog("through the link"));
  EXPECT_EQ(readAll(dir_.file("elsewhere")), "kept\n");
  Utilities::EmptyLog();  // removes the link, not its target
  EXPECT_FALSE(fs::is_symlink(dir_.file("log.txt")));
  EXPECT_EQ(readAll(dir_.file("elsewhere")), "kept\n");
}

TEST_F(DataFiles, FailedLogWriteReturnsFalse) {
  fs::create_directory(dir_.file("log.txt"));
  EXPECT_FALSE(Utilities::WriteLog("into a directory"));
  Utilities::EmptyLog();  // cannot delete a directory; reported, not fatal

  std::ofstream(dir_.file("plain")) << "x";
  platform::setDataDir(dir_.file("plain"));  // the data directory is a file
  EXPECT_FALSE(Utilities::WriteLog("nowhere"));
  EXPECT_FALSE(Utilities::CheckFile("log.txt"));
}

TEST_F(DataFiles, LogPanelShowsNewestFirstAndComesToTheFront) {
  engine::Engine eng(engine::createHeadlessBackend());
  engine::Text* text = nullptr;
  eng.registerScene(1, "Launcher", [&](engine::Scene& scene) {
    engine::Object* panel = scene.root().addChild("DebugWindow");
    panel->addComponent<engine::LogPanel>();
    text = &panel->addChild("Body")->addComponent<engine::Text>();
    scene.root().addChild("Menu");
  });
  eng.loadScene(1);
  ASSERT_NE(text, nullptr);
  engine::Object* panel = eng.activeScene()->findObject("DebugWindow");
  ASSERT_EQ(panel->siblingIndex(), 0);

  EXPECT_TRUE(Utilities::WriteLog("one"));
  EXPECT_TRUE(Utilities::WriteLog("two"));
  EXPECT_EQ(text->text(), "two\none\n");
  EXPECT_EQ(panel->siblingIndex(), 1);
  EXPECT_EQ(readAll(dir_.file("log.txt")), "one\ntwo\n");

  Utilities::EmptyLog();
  EXPECT_EQ(text->text(), "");

  // A failed write leaves the panel as it was.
  fs::create_directory(dir_.file("log.txt"));
  EXPECT_FALSE(Utilities::WriteLog("lost"));
  EXPECT_EQ(text->text(), "");
}
