#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/DataDir.h"
#include "platform/TestDir.h"
#include "scores/Utilities.h"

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
  struct Case {
    std::string name;
    bool exists;
  };
  const Case cases[] = {
      {"qelvo.dat", true},
      {"hand8.txt", false},  // a directory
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
