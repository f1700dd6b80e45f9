// The automation driver against a headless engine and a small scene: the answer of
// each command, its errors, and the command stream with its end of input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/PreferenceStore.h"

namespace {

using engine::Json;

// A controller that counts frames, switches its step after three frames and
// remembers the last key and text it saw.
class TestController : public engine::Component {
 public:
  void update() override {
    ++frames;
    if (frames == 3) step = "Ready";
    if (engine::Input::keyDown(engine::Key::Space)) lastKey = "Space";
    if (!engine::Input::textInput().empty()) typed += engine::Input::textInput();
  }
  void writeState(Json& out) const override {
    out["step"] = step;
    out["frames"] = frames;
    out["presses"] = presses;
    out["flag"] = frames >= 2;
    out["lastKey"] = lastKey;
    out["typed"] = typed;
  }
  std::string step = "Waiting";
  int frames = 0;
  int presses = 0;
  std::string lastKey, typed;
};

class FailingStore : public platform::PreferenceStore {
 public:
  bool flush() override { return false; }
};

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    engine_->registerScene(1, "Table", [this](engine::Scene& s) { build(s); });
    engine_->registerScene(3, "Bare", [](engine::Scene& s) { s.root().addChild("Lonely"); });
    engine_->loadScene(1);
    driver_ = std::make_unique<engine::Automation>(*engine_);
  }
  void TearDown() override {
    driver_.reset();
    engine_.reset();
    platform::setPrefs(platform::PreferenceStore::inMemory());
  }

  void build(engine::Scene& s) {
    engine::Object& root = s.root();
    controller_ = &root.addComponent<TestController>();
    s.setController(controller_);
    engine::Object* panel = root.addChild("Panel");
    panel->setTag("Group");
    panel->addComponent<engine::FadeGroup>().setAlpha(0.5f);
    engine::Object* label = panel->addChild("Label");
    label->setLocalPosition({10, 20, 0});
    label->setSize({40, 20});
    label->setLocalScale(0.5f);
    label->setLocalEulerAngles({0, 0, 90});
    label->addComponent<engine::Text>().setText("Hello");
    engine::Object* inner = label->addChild("Inner");
    inner->addComponent<engine::FadeGroup>().setAlpha(0.5f);
    engine::Object* button = root.addChild("Button");
    button->setTag("Group");
    button->setLocalPosition({200, -300, 0});
    button->setSize({100, 50});
    button->addComponent<engine::Image>().setSprite(engine::Sprites::define("test-face", {}));
    auto& b = button->addComponent<engine::Button>();
    b.addListener([this] { ++controller_->presses; });
    engine::Object* caption = button->addChild("Caption");
    caption->addComponent<engine::Text>().setText("Press");
    root.addChild("Hidden")->setActive(false);
  }

  // Runs a command and reads its answer; every answer must be one line of JSON.
  Json run(const std::string& line) {
    std::string answer = driver_->execute(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
    Json v = Json::parse(answer, nullptr, false);
    EXPECT_TRUE(v.is_object()) << "not a JSON object: " << answer;
    return v.is_object() ? v : Json::object();
  }
  static bool ok(const Json& v) { return v.value("ok", false); }
  static std::string text(const Json& v, const char* key) {
    return v.contains(key) ? engine::jsonText(v[key]) : "<absent>";
  }

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Automation> driver_;
  TestController* controller_ = nullptr;
};

TEST_F(AutomationTest, FramesAndSecondsRunExactlyTheFramesAsked) {
  struct Case {
    std::string command;
    int frames;
  } cases[] = {
      {"frames 0", 0}, {"frames 5", 5}, {"seconds 0.1", 6}, {"seconds 1", 60}, {"seconds 0.01", 1}};
  for (const auto& c : cases) {
    std::uint64_t before = engine_->frameCount();
    Json v = run(c.command);
    EXPECT_TRUE(ok(v)) << c.command;
    EXPECT_EQ(text(v, "frames"), std::to_string(c.frames)) << c.command;
    EXPECT_EQ(engine_->frameCount() - before, static_cast<std::uint64_t>(c.frames)) << c.command;
  }
  EXPECT_NEAR(run("seconds 0.5").at("seconds").get<double>(), 0.5, 1e-9);
  // Written as a person would read it, not as the sum of six sixtieths.
  EXPECT_EQ(text(run("seconds 0.1"), "seconds"), "0.1");
}

TEST_F(AutomationTest, UntilReportsWhetherTheFieldReachedTheValue) {
  Json v = run("until step Ready 1");
  EXPECT_TRUE(ok(v));
  EXPECT_EQ(text(v, "reached"), "true");
  EXPECT_EQ(text(v, "frames"), "3");
  EXPECT_EQ(text(v, "value"), "Ready");

  // Already there: no frame runs. Booleans and numbers compare as written.
  EXPECT_EQ(text(run("until step Ready 1"), "frames"), "0");
  EXPECT_EQ(text(run("until flag true 1"), "reached"), "true");
  EXPECT_EQ(text(run("until frames 10 1"), "frames"), "7");

  // Not reached within T seconds: exactly ceil(T*60) frames ran.
  v = run("until step Never 0.5");
  EXPECT_TRUE(ok(v));
  EXPECT_EQ(text(v, "reached"), "false");
  EXPECT_EQ(text(v, "frames"), "30");
  EXPECT_EQ(text(v, "value"), "Ready");

  // A field the controller does not write reads as null and never matches.
  v = run("until nosuch x 0.05");
  EXPECT_EQ(text(v, "reached"), "false");
  EXPECT_TRUE(v.at("value").is_null());

  // A quoted value may hold spaces.
  controller_->step = "Two Words";
  EXPECT_EQ(text(run("until step \"Two Words\" 1"), "reached"), "true");
  EXPECT_EQ(text(run("until step Two Words 1"), "reached"), "true");
}

TEST_F(AutomationTest, TapClicksTheObjectCentreAndRunsOneFrame) {
  std::uint64_t before = engine_->frameCount();
  Json v = run("tap Button");
  EXPECT_TRUE(ok(v));
  EXPECT_EQ(text(v, "hit"), "Button");
  EXPECT_EQ(text(v, "x"), "200");
  EXPECT_EQ(text(v, "y"), "-300");
  EXPECT_EQ(controller_->presses, 1);
  EXPECT_EQ(engine_->frameCount() - before, 1u);

  // The caption has no receiver of its own: the click reaches the button under it.
  v = run("tap Button/Caption");
  EXPECT_EQ(text(v, "hit"), "Button");
  EXPECT_EQ(controller_->presses, 2);

  v = run("click 0 0");
  EXPECT_TRUE(ok(v));
  EXPECT_TRUE(v.at("hit").is_null());
  EXPECT_EQ(text(run("click 240 -310"), "hit"), "Button");
  EXPECT_EQ(controller_->presses, 3);

  // A button that is not interactable takes the click but does nothing.
  engine_->activeScene()->findObject("Button")->getComponent<engine::Button>()->setInteractable(
      false);
  EXPECT_EQ(text(run("tap Button"), "hit"), "Button");
  EXPECT_EQ(controller_->presses, 3);
}

// A drag goes through the pointer path a frame at a time: the press is held over
// the button while the pointer is on it, and the button is pressed only when the
// drag both starts and ends on it.
TEST_F(AutomationTest, DragPressesMovesAndReleasesOverFrames) {
  struct LookRecorder : engine::Component {
    void update() override {
      engine::Object* b = engine::Engine::instance().activeScene()->findObject("Button");
      looks.push_back(engine::Engine::instance().pointerLook(*b) ==
                      engine::Engine::PointerLook::Pressed);
    }
    std::vector<bool> looks;
  };
  auto& recorder =
      engine_->activeScene()->root().addChild("Recorder")->addComponent<LookRecorder>();
  struct Case {
    const char* command;
    const char* hit;
    int presses;
    std::vector<bool> held;  // the button looks pressed, frame by frame
  } cases[] = {
      {"drag 190 -300 210 -290", "Button", 1, {true, true, true, true, true, false}},
      {"drag 200 -300 600 -300", "Button", 0, {true, false, false, false, false, false}},
      {"drag 600 -300 200 -300", nullptr, 0, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    controller_->presses = 0;
    recorder.looks.clear();
    std::uint64_t before = engine_->frameCount();
    Json v = run(c.command);
    ASSERT_TRUE(ok(v));
    EXPECT_EQ(engine_->frameCount() - before, 6u);
    EXPECT_EQ(text(v, "frames"), "6");
    if (c.hit)
      EXPECT_EQ(text(v, "hit"), c.hit);
    else
      EXPECT_TRUE(v.at("hit").is_null());
    EXPECT_EQ(controller_->presses, c.presses);
    EXPECT_EQ(recorder.looks, c.held);
  }
  Json v = run("drag 1.5 -2 3 4.25");
  EXPECT_EQ(text(v, "x1"), "1.5");
  EXPECT_EQ(text(v, "y2"), "4.25");
}

// An entry field and a slider: their text, value, whether they take input and have
// the focus; a drag along the slider moves its value as a mouse drag does.
TEST_F(AutomationTest, GetReportsEntryFieldsAndSlidersAndADragMovesASlider) {
  engine::Object& root = engine_->activeScene()->root();
  engine::Object* name = root.addChild("Name");
  name->setLocalPosition({0, 400, 0});
  name->setSize({300, 50});
  auto& entry = name->addComponent<engine::TextEntry>();
  entry.setText("Ann");
  engine::Object* speed = root.addChild("Speed");
  speed->setLocalPosition({0, 200, 0});
  speed->setSize({400, 40});
  auto& slider = speed->addComponent<engine::Slider>();
  slider.setRange(0, 10);
  slider.setValue(3);

  Json v = run("get Name");
  EXPECT_EQ(text(v, "text"), "Ann");
  EXPECT_EQ(text(v, "interactable"), "true");
  EXPECT_EQ(text(v, "focused"), "false");
  EXPECT_TRUE(v.at("value").is_null());
  v = run("get Speed");
  EXPECT_EQ(text(v, "value"), "3");
  EXPECT_EQ(text(v, "focused"), "false");

  engine_->setFocus(&entry);
  EXPECT_EQ(text(run("get Name"), "focused"), "true");
  EXPECT_EQ(text(run("get Speed"), "focused"), "false");
  entry.setInteractable(false);
  EXPECT_EQ(text(run("get Name"), "interactable"), "false");

  EXPECT_EQ(text(run("drag -100 200 250 200"), "hit"), "Speed");
  v = run("get Speed");
  EXPECT_EQ(text(v, "value"), "10");
  EXPECT_EQ(text(v, "focused"), "true");  // a press on a slider focuses it
  run("drag 200 200 -40 200");
  EXPECT_EQ(text(run("get Speed"), "value"), "4");
}

TEST_F(AutomationTest, WheelTurnsOverTheObjectCentreInOneFrame) {
  std::uint64_t before = engine_->frameCount();
  Json v = run("wheel Button -3");
  ASSERT_TRUE(ok(v));
  EXPECT_EQ(text(v, "x"), "200");
  EXPECT_EQ(text(v, "y"), "-300");
  EXPECT_EQ(text(v, "notches"), "-3");
  EXPECT_EQ(engine_->frameCount() - before, 1u);
  EXPECT_EQ(text(run("wheel \"Panel/Label\" 2"), "x"), "10");
}

// The wheel and a drag reach a scrolling view through the engine's input path.
TEST_F(AutomationTest, WheelAndDragScrollAScrollView) {
  engine::Object& root = engine_->activeScene()->root();
  engine::Object* list = root.addChild("List");
  list->setLocalPosition({0, 300, 0});
  list->setSize({200, 200});
  auto& view = list->addComponent<engine::ScrollView>();
  list->addChild("Rows")->setSize({200, 1000});
  run("frames 1");  // laid out
  ASSERT_EQ(view.maxOffset(), 800);
  struct Step {
    const char* command;
    float offset;
  } steps[] = {{"wheel List -2", 120},
               {"wheel List 1", 60},
               {"drag 0 250 0 350", 160},  // the content follows the pointer up
               {"wheel List 100", 0}};
  for (const auto& step : steps) {
    EXPECT_TRUE(ok(run(step.command))) << step.command;
    EXPECT_EQ(view.offset(), step.offset) << step.command;
  }
}

TEST_F(AutomationTest, KeyAndTypeAreHandledInTheFrameBeforeTheAnswer) {
  Json v = run("key space");
  EXPECT_TRUE(ok(v));
  EXPECT_EQ(text(v, "key"), "Space");
  EXPECT_EQ(controller_->lastKey, "Space");
  EXPECT_TRUE(ok(run("type  two words ")));
  EXPECT_EQ(controller_->typed, " two words ");
  EXPECT_FALSE(ok(run("key F13")));
}

TEST_F(AutomationTest, GetDescribesAnObject) {
  Json v = run("get Panel/Label");
  ASSERT_TRUE(ok(v));
  EXPECT_EQ(text(v, "path"), "Panel/Label");
  EXPECT_EQ(text(v, "active"), "true");
  EXPECT_EQ(text(v, "visible"), "true");
  EXPECT_EQ(text(v, "x"), "10");
  EXPECT_EQ(text(v, "y"), "20");
  EXPECT_EQ(text(v, "scale"), "0.5");
  ASSERT_TRUE(v.contains("rotation") && v["rotation"].is_array());
  EXPECT_NEAR(v.at("rotation").at(2).get<double>(), 90, 1e-3);
  EXPECT_EQ(text(v, "alpha"), "0.5");  // the panel's group; the child's own group is below
  EXPECT_EQ(text(v, "text"), "Hello");
  EXPECT_TRUE(v.at("interactable").is_null());
  EXPECT_TRUE(v.at("image").is_null());
  EXPECT_TRUE(v.at("value").is_null());
  EXPECT_TRUE(v.at("focused").is_null());
  // The rectangle in canvas units: its size at its world scale, however it is turned.
  EXPECT_EQ(text(v, "width"), "20");
  EXPECT_EQ(text(v, "height"), "10");

  EXPECT_EQ(text(run("get Inner"), "alpha"), "0.25");

  v = run("get Button");
  EXPECT_EQ(text(v, "text"), "Press");  // from its child
  EXPECT_EQ(text(v, "interactable"), "true");
  EXPECT_EQ(text(v, "image"), "test-face");
  EXPECT_EQ(text(v, "tag"), "Group");
  EXPECT_EQ(text(v, "width"), "100");
  EXPECT_EQ(text(v, "height"), "50");
  EXPECT_EQ(text(v, "focused"), "false");
  engine_->setFocus(engine_->activeScene()->findObject("Button")->getComponent<engine::Button>());
  EXPECT_EQ(text(run("get Button"), "focused"), "true");

  v = run("get Hidden");
  EXPECT_EQ(text(v, "active"), "false");
  EXPECT_EQ(text(v, "visible"), "false");

  v = run("get Nowhere/Else");
  EXPECT_FALSE(ok(v));
  EXPECT_EQ(text(v, "error"), "no object Nowhere/Else");
}

TEST_F(AutomationTest, FindAndTreeListTheObjects) {
  Json v = run("find Label");
  ASSERT_TRUE(ok(v));
  ASSERT_EQ(v.at("paths").size(), 1u);
  EXPECT_EQ(v.at("paths").at(0).get<std::string>(), "Panel/Label");
  v = run("find tag:Group");
  ASSERT_EQ(v.at("paths").size(), 2u);
  EXPECT_EQ(v.at("paths").at(1).get<std::string>(), "Button");
  EXPECT_EQ(run("find Nothing").at("paths").size(), 0u);

  v = run("tree");
  ASSERT_TRUE(ok(v));
  ASSERT_TRUE(v.contains("tree") && v["tree"].contains("children"));
  const Json& root = v["tree"];
  EXPECT_EQ(root.at("children").size(), 3u);
  const Json& panel = root.at("children").at(0);
  EXPECT_EQ(text(panel, "name"), "Panel");
  EXPECT_EQ(text(panel.at("children").at(0), "name"), "Label");
  EXPECT_EQ(text(root.at("children").at(2), "active"), "false");
}

TEST_F(AutomationTest, PrefReadsAndWritesTheStore) {
  EXPECT_EQ(text(run("pref has Speed"), "exists"), "false");
  EXPECT_EQ(text(run("pref get Speed"), "exists"), "false");
  EXPECT_TRUE(ok(run("pref set Speed int -42")));
  EXPECT_EQ(platform::prefs().getInt("Speed"), -42);
  Json v = run("pref get Speed");
  EXPECT_EQ(text(v, "kind"), "int");
  EXPECT_EQ(text(v, "value"), "-42");

  EXPECT_TRUE(ok(run("pref set PlayerName text Ann Lee ")));
  EXPECT_EQ(platform::prefs().getString("PlayerName"), "Ann Lee ");
  EXPECT_TRUE(ok(run("pref set \"Score-Ann Lee\" text \"  \"")));
  v = run("pref get \"Score-Ann Lee\"");
  EXPECT_EQ(text(v, "kind"), "text");
  EXPECT_EQ(v.at("value").get<std::string>(), "  ");
  EXPECT_TRUE(ok(run("pref set Empty text")));
  EXPECT_EQ(text(run("pref has Empty"), "exists"), "true");
  // A quoted key may hold escaped quotes and backslashes.
  EXPECT_TRUE(ok(run(R"(pref set "Say \"hi\" \\ now" text x)")));
  EXPECT_EQ(platform::prefs().getString(R"(Say "hi" \ now)"), "x");

  EXPECT_TRUE(ok(run("pref delete Speed")));
  EXPECT_FALSE(platform::prefs().hasKey("Speed"));

  for (const char* bad : {"pref set X int 2147483648", "pref set X int 1.5", "pref set X",
                          "pref set X float 1", "pref", "pref frob X", "pref get"})
    EXPECT_FALSE(ok(run(bad))) << bad;

  platform::setPrefs(std::make_unique<FailingStore>());
  v = run("pref set Speed int 1");
  EXPECT_FALSE(ok(v));
  EXPECT_EQ(text(v, "error"), "the preferences could not be saved");
  EXPECT_FALSE(ok(run("pref delete Speed")));
}

TEST_F(AutomationTest, StateSceneAndLoad) {
  run("frames 2");
  Json v = run("state");
  ASSERT_TRUE(ok(v));
  EXPECT_EQ(text(v.at("state"), "frames"), "2");
  EXPECT_EQ(text(v.at("state"), "step"), "Waiting");

  v = run("scene");
  EXPECT_EQ(text(v, "scene"), "1");
  EXPECT_EQ(text(v, "name"), "Table");

  v = run("load 3");
  EXPECT_TRUE(ok(v));
  EXPECT_EQ(text(v, "name"), "Bare");
  v = run("state");
  EXPECT_FALSE(ok(v));
  EXPECT_EQ(text(v, "error"), "scene Bare has no controller");
  // until over a scene without a controller simply does not reach.
  EXPECT_EQ(text(run("until step Ready 0.1"), "reached"), "false");

  EXPECT_FALSE(ok(run("load 9")));
  EXPECT_EQ(text(run("scene"), "scene"), "3");
}

// A scene that opens another as it starts, loaded before the first frame (when
// scenes open at once): the answer names the scene the game is in, not an error.
TEST_F(AutomationTest, LoadOfASceneThatOpensAnotherAnswersWhereTheGameIs) {
  struct Forward : engine::Component {
    void awake() override { engine::Engine::instance().loadScene(3); }
  };
  engine_->registerScene(4, "Forward", [](engine::Scene& s) { s.root().addComponent<Forward>(); });
  auto v = run("load 4");
  EXPECT_TRUE(ok(v));
  EXPECT_EQ(text(v, "scene"), "3");
}

TEST_F(AutomationTest, BadCommandsAreAnsweredWithAnError) {
  const char* bad[] = {"",
                       "   ",
                       "jump",
                       "frames",
                       "frames -1",
                       "frames 1x",
                       "frames 99999999999",
                       "frames 99999999999999999999999",
                       "frames 1 2",
                       "seconds nan",
                       "seconds inf",
                       "seconds -1",
                       "seconds 1e12",
                       "until step",
                       "until step Ready",
                       "until step Ready x",
                       "until \"unterminated Ready 1",
                       "tap",
                       "tap Nowhere",
                       "click 1",
                       "click a b",
                       "drag 1 2 3",
                       "drag 1 2 3 x",
                       "drag 1 2 3 4 5",
                       "wheel",
                       "wheel Button",
                       "wheel Button 0",
                       "wheel Button 1.5",
                       "wheel Button 1001",
                       "wheel Nowhere 1",
                       "key",
                       "key Space Return",
                       "type",
                       "get",
                       "find",
                       "load",
                       "load x",
                       "load 99999999999",
                       "screenshot",
                       "screenshot /tmp/x.png"};
  std::uint64_t before = engine_->frameCount();
  for (const char* line : bad) {
    Json v = run(line);
    EXPECT_FALSE(ok(v)) << "'" << line << "'";
    EXPECT_TRUE(v.contains("error") && v["error"].is_string()) << line;
  }
  EXPECT_EQ(engine_->frameCount(), before);  // no bad command ran a frame
  EXPECT_EQ(text(run("screenshot /tmp/x.png"), "error"),
            "screenshot failed: screenshots need the window back-end");
}

TEST_F(AutomationTest, QuitAnswersAndStopsTheEngine) {
  EXPECT_TRUE(ok(run("help")));
  EXPECT_TRUE(ok(run("quit")));
  EXPECT_TRUE(engine_->quitRequested());
}

// The stream: lines from a pipe, read on the driver's thread, answered in order by
// Engine::run; the end of input ends the run.
TEST_F(AutomationTest, CommandStreamFromAFileDescriptor) {
  std::vector<std::string> answers;
  driver_ = std::make_unique<engine::Automation>(*engine_, [&](const std::string& line) {
    answers.push_back(line);
    return true;
  });
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string input = "frames 4\nbogus\r\ntap Button\n" + std::string(2 << 20, 'x') +
                      "\nuntil step Ready 1\nstate";  // the last line has no newline
  driver_->startReader(fds[0]);
  ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  EXPECT_EQ(engine_->run([&] { driver_->betweenFrames(); }), 0);
  driver_.reset();  // joins the reader
  ::close(fds[0]);

  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[0], "{\"ok\":true,\"frames\":4}");
  EXPECT_EQ(answers[1], "{\"ok\":false,\"error\":\"unknown command: bogus\"}");
  EXPECT_EQ(answers[2], "{\"ok\":true,\"hit\":\"Button\",\"x\":200,\"y\":-300}");
  EXPECT_EQ(answers[3], "{\"ok\":false,\"error\":\"line too long\"}");
  EXPECT_EQ(answers[4], "{\"ok\":true,\"reached\":true,\"frames\":0,\"value\":\"Ready\"}");
  EXPECT_NE(answers[5].find("\"step\":\"Ready\""), std::string::npos);
  // Headless: exactly the frames asked for, nothing while waiting for input.
  EXPECT_EQ(engine_->frameCount(), 5u);
  EXPECT_EQ(controller_->presses, 1);
}

TEST_F(AutomationTest, AnAnswerThatCannotBeDeliveredEndsTheRun) {
  driver_ =
      std::make_unique<engine::Automation>(*engine_, [](const std::string&) { return false; });
  driver_->submit("frames 1");
  driver_->submit("frames 100");
  EXPECT_EQ(engine_->run([&] { driver_->betweenFrames(); }), 0);
  EXPECT_EQ(engine_->frameCount(), 1u);
}

// A client that has gone (its end of the answer pipe closed) ends a long command at
// once instead of leaving it to run out its frames or seconds with nobody to answer.
TEST_F(AutomationTest, ALongCommandEndsWhenNobodyCanReadTheAnswer) {
  std::signal(SIGPIPE, SIG_IGN);  // as the program does: a write to the pipe fails instead
  for (const char* command : {"seconds 100000", "until step Never 100000", "frames 9000000"}) {
    SCOPED_TRACE(command);
    driver_.reset();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    engine_->registerScene(1, "Table", [this](engine::Scene& s) { build(s); });
    engine_->loadScene(1);
    int answers[2];
    ASSERT_EQ(::pipe(answers), 0);
    ::close(answers[0]);
    int commands[2];
    ASSERT_EQ(::pipe(commands), 0);
    driver_ = std::make_unique<engine::Automation>(*engine_, engine::Automation::fdSink(answers[1]),
                                                   engine::Automation::fdOpen(answers[1]));
    driver_->startReader(commands[0]);
    const std::string line = std::string(command) + "\n";
    ASSERT_EQ(::write(commands[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(commands[1]);  // and the input ends while the command runs
    EXPECT_EQ(engine_->run([&] { driver_->betweenFrames(); }), 0);
    EXPECT_LE(engine_->frameCount(), 60u);
    driver_.reset();
    ::close(commands[0]);
    ::close(answers[1]);
  }
}

// A tap or a key whose frame makes the game quit, as "Exit" does, is answered before
// the run ends; what was queued after it is not run.
TEST_F(AutomationTest, ATapOrKeyThatQuitsTheGameIsAnsweredFirst) {
  // An exit button, and Escape, each quitting the game from its own frame.
  class Quitter : public engine::Component {
   public:
    void update() override {
      if (engine::Input::keyDown(engine::Key::Escape)) engine::Engine::instance().quit();
    }
  };
  struct Case {
    const char* command;
    const char* answer;
  };
  const Case cases[] = {
      {"tap ExitButton", "{\"ok\":true,\"hit\":\"ExitButton\",\"x\":0,\"y\":0}"},
      {"key Escape", "{\"ok\":true,\"key\":\"Escape\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    driver_.reset();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    engine_->registerScene(4, "Exit", [](engine::Scene& s) {
      s.setController(&s.root().addComponent<Quitter>());
      engine::Object* exit = s.root().addChild("ExitButton");
      exit->setSize({100, 50});
      exit->addComponent<engine::Button>().addListener([] { engine::Engine::instance().quit(); });
    });
    engine_->loadScene(4);
    std::vector<std::string> answers;
    driver_ = std::make_unique<engine::Automation>(*engine_, [&](const std::string& line) {
      answers.push_back(line);
      return true;
    });
    driver_->submit(c.command);
    driver_->submit("state");
    driver_->endOfInput();
    EXPECT_EQ(engine_->run([&] { driver_->betweenFrames(); }), 0);
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    driver_.reset();  // before `answers` goes
  }
}

// While the client still reads, a command running when the input ends is answered.
TEST_F(AutomationTest, ACommandRunningWhenTheInputEndsIsStillAnswered) {
  std::vector<std::string> answers;
  driver_ = std::make_unique<engine::Automation>(*engine_, [&](const std::string& line) {
    answers.push_back(line);
    return true;
  });
  driver_->submit("seconds 5");
  driver_->endOfInput();
  EXPECT_EQ(engine_->run([&] { driver_->betweenFrames(); }), 0);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], "{\"ok\":true,\"frames\":300,\"seconds\":5}");
  EXPECT_EQ(engine_->frameCount(), 300u);
}

}  // namespace
