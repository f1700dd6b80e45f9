// The Backup Place sub-screen: choosing a kind shows its fields, Save checks and
// stores the settings, makes the new place and logs in to it at once, and the
// password field keeps its text out of the store, the log and the automation.
#include <string>
#include <variant>

#include "engine/Automation.h"
#include "engine/EngineHarness.h"
#include "engine/Json.h"
#include "engine/TextEntry.h"
#include "menus/ScreensFixture.h"
#include "menus/ScriptedServices.h"
#include "services/DeviceId.h"
#include "services/Secrets.h"

namespace {

using Kind = services::BackupPlace::Kind;

constexpr const char* kPassword = "correct horse 7 battery";

class BackupPlaceScreen : public ScreensFixture {
 protected:
  void OpenScreen() {
    OpenLauncher();
    driver_ =
        std::make_unique<engine::Automation>(*engine_, [](const std::string&) { return true; });
    Tap("SettingsButton");
    Tap("BackupPlaceButton");
  }
  void TearDown() override {
    driver_.reset();
    ScreensFixture::TearDown();
  }
  // One automation command and its answer.
  engine::Json Run(const std::string& line) { return engine::Json::parse(driver_->execute(line)); }
  // Focuses a field, empties it and types into it, as a player does.
  void TypeInto(const char* field, const std::string& text) {
    Tap(field);
    obj(field)->getComponent<engine::TextEntry>()->setText("");
    ASSERT_EQ(Run("type " + text)["ok"], true);
  }
  // Every stored value, as text.
  std::string StoreDump() {
    std::string all;
    for (const auto& [key, value] : prefs().all()) {
      const auto* text = std::get_if<std::string>(&value);
      all += key + "=" + (text ? *text : std::to_string(std::get<std::int32_t>(value))) + "\n";
    }
    return all;
  }
  std::string Status() { return launcher().BackupPlaceStatusText->text(); }

  std::unique_ptr<engine::Automation> driver_;
};

TEST_F(BackupPlaceScreen, OpensOverSettingsWithTheStoredChoiceAndShowsOneKindsFields) {
  services::PlaceSettings stored;
  stored.kind = Kind::Hosted;
  stored.titleId = "4F2A1";
  services::storePlaceSettings(prefs(), stored);
  OpenScreen();
  EXPECT_TRUE(launcher().SettingsScreenObject->visible());
  EXPECT_TRUE(launcher().BackupPlaceScreenObject->visible());
  EXPECT_EQ(launcher().currentScreen, "Backup Place Screen");
  EXPECT_EQ(launcher().backupPlaceKind, "Hosted");
  EXPECT_EQ(launcher().BackupTitleIdEntry->text(), "4F2A1");
  struct Case {
    const char* button;
    bool folder, webDav, hosted;
  } cases[] = {
      {"BackupWebDAVKindButton", false, true, false},
      {"BackupFolderKindButton", true, false, false},
      {"BackupHostedKindButton", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(c.button);
    EXPECT_EQ(launcher().BackupFolderFields->visible(), c.folder);
    EXPECT_EQ(launcher().BackupWebDavFields->visible(), c.webDav);
    EXPECT_EQ(launcher().BackupHostedFields->visible(), c.hosted);
    EXPECT_TRUE(obj(c.button)->find("ChoiceRing")->activeSelf());
  }
  // Tab walks the kinds, the shown kind's fields and Save, and Return presses.
  Tap("BackupWebDAVKindButton");
  TypeInto("BackupPasswordEntry", kPassword);
  engine_->setFocus(nullptr);
  std::vector<std::string> order;
  for (int i = 0; i < 7; ++i) {
    enginetest::pressKey(*engine_, "Tab");
    order.push_back(enginetest::focusName(*engine_));
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"BackupFolderKindButton", "BackupWebDAVKindButton",
                                      "BackupHostedKindButton", "BackupUrlEntry", "BackupUserEntry",
                                      "BackupPasswordEntry", "BackupPlaceSaveButton"}));
  enginetest::pressKey(*engine_, "Return");  // refused: the WebDAV place has no address
  EXPECT_FALSE(Status().empty());
  // Escape goes back to Settings, which refreshes; a password not saved goes.
  enginetest::pressKey(*engine_, "Escape");
  EXPECT_FALSE(launcher().BackupPlaceScreenObject->visible());
  EXPECT_EQ(launcher().currentScreen, "Settings Screen");
  Frames(1);
  EXPECT_EQ(launcher().BackupPasswordEntry->text(), "");
}

TEST_F(BackupPlaceScreen, ARefusedPlaceIsExplainedAndNothingChanges) {
  auto old = scripted::InstallPlace(Kind::Folder, "~/Sync/tenslots");
  OpenScreen();
  const int logins = old->androidLogins;
  Tap("BackupWebDAVKindButton");
  TypeInto("BackupUrlEntry", "http://cloud.example.org/dav");
  TypeInto("BackupUserEntry", "ann");
  TypeInto("BackupPasswordEntry", kPassword);
  const std::string before = StoreDump();
  Tap("BackupPlaceSaveButton");
  EXPECT_EQ(Status(), services::checkPlaceSettings(
                          {Kind::WebDav, "", "http://cloud.example.org/dav", "ann", "", ""}));
  EXPECT_FALSE(Status().empty());
  EXPECT_EQ(StoreDump(), before);
  EXPECT_EQ(services::backupPlace().where(), "~/Sync/tenslots");  // the old place stays
  EXPECT_FALSE(services::lookupPassword("http://cloud.example.org/dav", "ann").has_value());
  Frames(2);
  EXPECT_EQ(old->androidLogins, logins);
}

TEST_F(BackupPlaceScreen, SaveStoresThePlaceAndKeepsThePasswordApart) {
  scripted::InstallPlace(Kind::Folder, "~/Sync/tenslots");
  OpenScreen();
  Frames(2);
  ASSERT_TRUE(GP::playFabConnected);  // logged in to the scripted place
  Tap("BackupWebDAVKindButton");
  const std::string url = "https://127.0.0.1:9/dav/tenslots";
  TypeInto("BackupUrlEntry", url);
  TypeInto("BackupUserEntry", "ann");
  TypeInto("BackupPasswordEntry", kPassword);

  // Typed, it shows as dots only: to the automation's get and to the drawing.
  const engine::Json got = Run("get BackupPasswordEntry");
  const std::size_t characters = std::string(kPassword).size();
  std::string dots;
  for (std::size_t i = 0; i < characters; ++i) dots += "\u2022";
  EXPECT_EQ(got["text"], dots);
  EXPECT_EQ(launcher().BackupPasswordEntry->shownText(), dots);
  EXPECT_EQ(launcher().BackupPasswordEntry->shownCaretByte(), dots.size());

  Tap("BackupPlaceSaveButton");
  EXPECT_EQ(Status(), "Saved. Logging in to the new place.");
  const services::PlaceSettings now = services::loadPlaceSettings(prefs());
  EXPECT_EQ(now.kind, Kind::WebDav);
  EXPECT_EQ(now.webDavUrl, url);
  EXPECT_EQ(now.webDavUser, "ann");
  EXPECT_EQ(services::lookupPassword(url, "ann"), kPassword);
  EXPECT_EQ(launcher().BackupPasswordEntry->text(), "");  // the field lets go of it at once
  EXPECT_GT(store_->flushes, 0);
  // The new place is in use, the old login is over, and a login is under way.
  EXPECT_EQ(services::backupPlace().kind(), Kind::WebDav);
  EXPECT_FALSE(GP::playFabConnected);
  EXPECT_EQ(GP::playFabID, "");
  Frames(3);

  // The password is nowhere but in its own store.
  EXPECT_EQ(StoreDump().find(kPassword), std::string::npos);
  EXPECT_EQ(LogText().find(kPassword), std::string::npos);
  EXPECT_EQ(Run("state").dump().find(kPassword), std::string::npos);
  EXPECT_EQ(Run("get BackupPasswordEntry").dump().find(kPassword), std::string::npos);

  // Opened again: the stored choice, an empty password field; a Save without a new
  // password keeps the saved one.
  launcher().DisplayScreen("Settings Screen");
  Frames(1);
  Tap("BackupPlaceButton");
  EXPECT_EQ(launcher().backupPlaceKind, "WebDAV");
  EXPECT_EQ(launcher().BackupUrlEntry->text(), url);
  EXPECT_EQ(launcher().BackupPasswordEntry->text(), "");
  Tap("BackupPlaceSaveButton");
  EXPECT_EQ(services::lookupPassword(url, "ann"), kPassword);
}

TEST_F(BackupPlaceScreen, ThePasswordFieldShowsOneDotPerCharacterAsTheReaderSeesIt) {
  OpenScreen();
  engine::TextEntry& field = *launcher().BackupPasswordEntry;
  const std::string dot = "\u2022";
  struct Case {
    const char* text;
    std::size_t dots;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"e\u0301t\u00e9", 3},            // an accent typed apart belongs to its letter
      {"\U0001F1EB\U0001F1F7!", 2},     // a flag is one character
      {"\u05E9\u05DC\u05D5\u05DD", 4},  // right-to-left letters too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    field.setText(c.text);
    std::string dots;
    for (std::size_t i = 0; i < c.dots; ++i) dots += dot;
    EXPECT_EQ(field.shownText(), dots);
    EXPECT_EQ(field.shownCaretByte(), dots.size());  // the caret at the end
    field.setCaret(0);
    EXPECT_EQ(field.shownCaretByte(), 0u);
  }
  // A press in the dots puts the caret at the boundary of the text that they stand for.
  field.setText("xe\u0301yz");
  Tap("BackupWebDAVKindButton");
  Tap("BackupPasswordEntry");
  engine::Object& o = field.object();
  const float left = o.worldCenter().x - o.size().x / 2 + field.padding();
  const float y = o.worldCenter().y;
  const float dotWidth = engine_->backend().measureText(dot, field.fontSize());
  auto press = [&](float x) {
    for (auto kind : {engine::InputEvent::Kind::PointerDown, engine::InputEvent::Kind::PointerUp})
      engine_->pushEvent({kind, {x, y}, engine::Key::Space, {}});
    Frames(1);
  };
  press(left + 1);
  EXPECT_EQ(field.caretByte(), 0u);
  press(left + dotWidth * 2.2f);
  EXPECT_EQ(field.caretByte(), std::string("xe\u0301").size());
}

TEST_F(BackupPlaceScreen, SaveLogsInToTheNewPlaceAtOnceNotAtTheNextPass) {
  auto old = scripted::InstallPlace(Kind::Hosted, "4F2A1");
  OpenScreen();
  Frames(2);
  ASSERT_TRUE(GP::playFabConnected);
  const std::string folder = dir_.path() + "/sync/tenslots";
  Tap("BackupFolderKindButton");
  TypeInto("BackupFolderEntry", folder);
  Tap("BackupPlaceSaveButton");
  EXPECT_EQ(services::loadPlaceSettings(prefs()).kind, Kind::Folder);
  EXPECT_EQ(services::loadPlaceSettings(prefs()).folder, folder);
  // Far sooner than the loop's next pass, 5 s away.
  for (int i = 0; i < 10 && !GP::playFabConnected; ++i) Frames(1);
  EXPECT_TRUE(GP::playFabConnected);
  EXPECT_EQ(services::backupPlace().kind(), Kind::Folder);
  EXPECT_EQ(GP::playFabID, services::androidId());
  EXPECT_EQ(old->androidLogins, 1);  // the old place was not asked again
}

}  // namespace
