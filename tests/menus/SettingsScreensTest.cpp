#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "art/CardArt.h"
#include "art/Decks.h"
#include "engine/Slider.h"
#include "menus/ScreensFixture.h"
#include "table/TableFixture.h"

namespace {

const engine::Color kWhite{255, 255, 255, 255};

// One choice screen: how it opens, its key and default, and its options in the
// order of their buttons' names.
struct ChoiceCase {
  const char* screen;
  void (Launcher::*open)();
  const char* key;
  const char* defaultValue;
  std::vector<std::string> options;
  std::string buttonPrefix, labelPrefix;
  const char* other;  // an option other than the default
};

const std::vector<ChoiceCase> kChoiceScreens = {
    {"Wild Card Screen",
     &Launcher::OpenWildCardScreen,
     "WildCard",
     "Jack",
     {"Jack", "Queen", "King"},
     "WildCard",
     "WildCard",
     "King"},
    {"Card Background Screen",
     &Launcher::OpenCardBackScreen,
     "BackgroundColor",
     "Blue",
     {"Blue", "Gray", "Green", "Purple", "Red"},
     "CardBack",
     "CardBack",
     "Purple"},
    {"Field Color Screen",
     &Launcher::OpenFieldColorScreen,
     "FieldColor",
     "Green",
     {"Blue", "Green", "Purple", "Red", "Gray"},
     "Field",
     "Field",
     "Gray"},
};

class SettingsScreens : public ScreensFixture {
 protected:
  engine::Button* button(const ChoiceCase& c, const std::string& option) {
    engine::Object* o = obj(c.buttonPrefix + option + "Button");
    return o != nullptr ? o->getComponent<engine::Button>() : nullptr;
  }
  engine::Text* label(const ChoiceCase& c, const std::string& option) {
    engine::Object* o = obj(c.labelPrefix + option + "Text");
    return o != nullptr ? o->getComponent<engine::Text>() : nullptr;
  }
  // The options shown as the choice: not pressable, a yellow label.
  std::vector<std::string> Marked(const ChoiceCase& c) {
    std::vector<std::string> marked;
    for (const std::string& option : c.options) {
      engine::Button* b = button(c, option);
      engine::Text* t = label(c, option);
      EXPECT_TRUE(b != nullptr && t != nullptr) << option;
      if (b == nullptr || t == nullptr) continue;
      const bool white = t->color() == kWhite;
      EXPECT_EQ(b->interactable(), white) << c.screen << " " << option;
      if (!b->interactable()) marked.push_back(option);
    }
    return marked;
  }
  using Names = std::vector<std::string>;
};

TEST_F(SettingsScreens, ChoiceScreensStoreTheirDefaultAndMarkTheStoredChoice) {
  for (const ChoiceCase& c : kChoiceScreens) {
    SCOPED_TRACE(c.screen);
    platform::setPrefs(std::make_unique<FlushCountingStore>());
    auto* store = static_cast<FlushCountingStore*>(&prefs());
    OpenLauncher();
    Launcher& l = launcher();
    const int flushesAtStart = store->flushes;

    // A fresh installation: the default is stored on opening, and marked; opening
    // is not a choice and flushes nothing.
    (l.*c.open)();
    EXPECT_EQ(l.currentScreen, c.screen);
    EXPECT_EQ(prefs().getString(c.key), c.defaultValue);
    EXPECT_EQ(Marked(c), Names{c.defaultValue});
    EXPECT_EQ(store->flushes, flushesAtStart);

    // The option's button chooses it and flushes it at once, so a kill keeps it;
    // reopening shows it still.
    Tap(c.buttonPrefix + c.other + "Button");
    EXPECT_EQ(prefs().getString(c.key), c.other);
    EXPECT_EQ(Marked(c), Names{c.other});
    EXPECT_EQ(store->flushes, flushesAtStart + 1);
    l.DisplayScreen("Settings Screen");
    Frames(1);
    (l.*c.open)();
    EXPECT_EQ(Marked(c), Names{c.other});
    EXPECT_EQ(store->flushes, flushesAtStart + 1);

    // A stored value that names no option (case counts) marks nothing.
    prefs().setString(c.key, "purple");
    (l.*c.open)();
    EXPECT_EQ(Marked(c), Names{});
    EXPECT_EQ(prefs().getString(c.key), "purple");
  }
}

TEST_F(SettingsScreens, SpeedSliderShowsAndStoresTheSpeed) {
  OpenLauncher();
  Launcher& l = launcher();
  engine::Slider* slider = l.SpeedSlider;
  ASSERT_NE(slider, nullptr);

  // Nothing stored: the slider at 0 and "100%", and still nothing stored.
  l.OpenAdjustSpeedScreen();
  EXPECT_EQ(l.currentScreen, "Adjust Speed Screen");
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(text("SpeedFactor"), "100%");
  EXPECT_FALSE(prefs().hasKey("SpeedFactor"));

  // Each change of value is shown, stored and flushed at once.
  struct {
    float value;
    const char* label;
    int stored;
  } moves[] = {{2, "200%", 2},     {-5, "50%", -5},    {5, "500%", 5},
               {-0.5f, "100%", 0}, {-1.7f, "90%", -1}, {1.9f, "150%", 1}};
  slider->setWholeNumbers(false);  // to see the value cut toward zero
  for (const auto& m : moves) {
    SCOPED_TRACE(m.value);
    const int flushes = store_->flushes;
    slider->setValue(m.value);
    EXPECT_EQ(text("SpeedFactor"), m.label);
    EXPECT_EQ(prefs().getInt("SpeedFactor", 99), m.stored);
    EXPECT_EQ(store_->flushes, flushes + 1);
  }

  // Reopening shows the stored speed without storing again; a value outside the
  // table shows no label.
  prefs().setInt("SpeedFactor", -3);
  const int flushes = store_->flushes;
  l.OpenAdjustSpeedScreen();
  EXPECT_EQ(slider->value(), -3);
  EXPECT_EQ(text("SpeedFactor"), "70%");
  EXPECT_EQ(store_->flushes, flushes);
  prefs().setInt("SpeedFactor", 9);
  l.OpenAdjustSpeedScreen();
  EXPECT_EQ(text("SpeedFactor"), "");
  EXPECT_EQ(prefs().getInt("SpeedFactor"), 9);
}

TEST(SpeedLabel, EveryStoredValue) {
  const char* labels[] = {"50%",  "60%",  "70%",  "80%",  "90%", "100%",
                          "150%", "200%", "300%", "400%", "500%"};
  for (int v = -5; v <= 5; ++v) EXPECT_EQ(Launcher::SpeedLabel(v), labels[v + 5]) << v;
  for (int v : {-6, 6, 100}) EXPECT_EQ(Launcher::SpeedLabel(v), "") << v;
}

TEST_F(SettingsScreens, EachSubScreenOpensOverSettingsAndDoneReturnsToIt) {
  OpenLauncher();
  Launcher& l = launcher();
  struct {
    const char* button;  // on the Settings screen
    const char* screen;
    engine::Object* Launcher::*panel;
    const char* done;
  } screens[] = {
      {"AdjustSpeedButton", "Adjust Speed Screen", &Launcher::AdjustSpeedScreenObject,
       "AdjustSpeedScreenObjectDoneButton"},
      {"WildCardButton", "Wild Card Screen", &Launcher::WildCardScreenObject,
       "WildCardScreenObjectDoneButton"},
      {"CardBackButton", "Card Background Screen", &Launcher::CardBackgroundScreenObject,
       "CardBackgroundScreenObjectDoneButton"},
      {"CardDeckButton", "Card Deck Screen", &Launcher::CardDeckScreenObject,
       "CardDeckScreenObjectDoneButton"},
      {"FieldColorButton", "Field Color Screen", &Launcher::FieldColorScreenObject,
       "FieldColorScreenObjectDoneButton"},
      {"PrivacyButton", "Privacy Screen", &Launcher::PrivacyScreenObject,
       "PrivacyScreenObjectDoneButton"},
  };
  l.DisplayScreen("Settings Screen");
  Frames(1);
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    Tap(s.button);
    EXPECT_EQ(l.currentScreen, s.screen);
    EXPECT_TRUE((l.*s.panel)->visible());
    EXPECT_TRUE(l.SettingsScreenObject->visible());
    Tap(s.done);
    EXPECT_EQ(l.currentScreen, "Settings Screen");
    EXPECT_FALSE((l.*s.panel)->visible());
  }
}

// The choices made in the launcher are what the next table plays with.
class SettingsReachTheTable : public TableFixture {};

TEST_F(SettingsReachTheTable, ChosenSettingsAreReadWhenTheTableStarts) {
  struct {
    const char* wild;
    const char* back;
    const char* field;
    float speed;
    int wildValue, backIndex, fieldIndex;
    float timeScale;
  } cases[] = {
      {nullptr, nullptr, nullptr, 0, 11, 1, 2, 5},  // screens opened, nothing chosen
      {"King", "Gray", "Gray", -5, 13, 2, 5, 2.5f},
      {"Queen", "Red", "Blue", 5, 12, 5, 1, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wild != nullptr ? c.wild : "defaults");
    platform::setPrefs(platform::PreferenceStore::inMemory());
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    menus::registerLauncherScene(*engine_);
    engine_->loadScene(1);
    engine_->runFrame();
    auto& l = *static_cast<Launcher*>(engine_->activeScene()->controller());
    l.OpenWildCardScreen();
    if (c.wild != nullptr) l.ChooseWildCard(c.wild);
    l.OpenCardBackScreen();
    if (c.back != nullptr) l.ChooseCardBack(c.back);
    l.OpenFieldColorScreen();
    if (c.field != nullptr) l.ChooseFieldColor(c.field);
    l.OpenAdjustSpeedScreen();
    l.SpeedSlider->setValue(c.speed);

    OpenGame("Easy");
    EXPECT_EQ(pp().selectedWildCard, c.wildValue);
    EXPECT_EQ(pp().selectedBackColor, c.backIndex);
    EXPECT_EQ(pp().selectedFieldColor, c.fieldIndex);
    EXPECT_EQ(pp().GameFieldImage->sprite(), art::tableCloth(c.fieldIndex));
    EXPECT_EQ(pp().WildCard1->sprite(), art::cardFace(c.wildValue + 39));
    EXPECT_FLOAT_EQ(engine_->timeScale(), c.timeScale);
  }
}

}  // namespace

// Two decks installed in a folder of the test's own, found through XDG_DATA_DIRS.
class CardDeckScreen : public SettingsScreens {
 protected:
  void SetUp() override {
    SettingsScreens::SetUp();
    for (const char* deck : {"svg-standard", "svg-bellot"}) {
      const std::filesystem::path d = std::filesystem::path(decks_.path()) / "carddecks" / deck;
      std::filesystem::create_directories(d);
      std::ofstream(d / "index.desktop")
          << "Name=" << (deck == std::string("svg-standard") ? "Standard" : "Bellot")
          << "\nSVG=deck.svgz\n";
      std::ofstream(d / "deck.svgz") << "<svg/>";
    }
    if (const char* old = getenv("XDG_DATA_DIRS")) oldDirs_ = old, hadDirs_ = true;
    setenv("XDG_DATA_DIRS", decks_.path().c_str(), 1);
    art::reloadCardDecks();
    // The headless engine draws nothing; the screen is tested as a window shows it.
    art::setCardDeckProbe([] { return true; });
  }
  void TearDown() override {
    if (hadDirs_)
      setenv("XDG_DATA_DIRS", oldDirs_.c_str(), 1);
    else
      unsetenv("XDG_DATA_DIRS");
    art::reloadCardDecks();
    art::setCardDeckProbe(nullptr);
    SettingsScreens::TearDown();
  }
  std::string Shown() { return text("CardDeckNameText") + " " + text("CardDeckCountText"); }

  TestDir decks_;
  std::string oldDirs_;
  bool hadDirs_ = false;
};

TEST_F(CardDeckScreen, StepsThroughTheBuiltInFacesAndTheInstalledDecksAndStoresTheChoice) {
  OpenLauncher();
  Launcher& l = launcher();
  // Nothing stored: the default deck, and opening stores nothing.
  l.DisplayScreen("Settings Screen");
  Frames(1);
  Tap("CardDeckButton");
  EXPECT_EQ(l.currentScreen, "Card Deck Screen");
  EXPECT_EQ(Shown(), "Standard 3 of 3");
  EXPECT_FALSE(prefs().hasKey(art::kDeckKey));

  // Built-in first, then the decks by name; both ways round, each step stored and
  // flushed at once, and the faces painted from it.
  struct {
    const char* button;
    const char *shown, *stored;
  } steps[] = {{"CardDeckNextButton", "Built-in 1 of 3", art::kBuiltInDeck},
               {"CardDeckNextButton", "Bellot 2 of 3", "kde:svg-bellot"},
               {"CardDeckPreviousButton", "Built-in 1 of 3", art::kBuiltInDeck},
               {"CardDeckPreviousButton", "Standard 3 of 3", "kde:svg-standard"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shown);
    const int flushes = store_->flushes;
    Tap(step.button);
    EXPECT_EQ(Shown(), step.shown);
    EXPECT_EQ(prefs().getString(art::kDeckKey), step.stored);
    EXPECT_EQ(store_->flushes, flushes + 1);
    EXPECT_EQ(art::cardDeckId(), step.stored);
  }

  // A stored deck since removed shows the default one until another is chosen.
  prefs().setString(art::kDeckKey, "gnome:gone");
  art::reloadCardDecks();
  l.OpenCardDeckScreen();
  EXPECT_EQ(Shown(), "Standard 3 of 3");
  EXPECT_EQ(prefs().getString(art::kDeckKey), "gnome:gone");
}

// No deck installed, or decks that cannot be drawn here (no librsvg): the built-in
// faces alone, the stored choice shown as them.
TEST_F(CardDeckScreen, WithoutDecksOnlyTheBuiltInFaces) {
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "decks that cannot be drawn" : "no decks");
    if (!installed) {
      setenv("XDG_DATA_DIRS", (decks_.path() + "/none").c_str(), 1);
    } else {
      setenv("XDG_DATA_DIRS", decks_.path().c_str(), 1);
      art::setCardDeckProbe([] { return false; });
    }
    art::reloadCardDecks();
    OpenLauncher();
    Launcher& l = launcher();
    l.OpenCardDeckScreen();
    EXPECT_EQ(Shown(), "Built-in 1 of 1");
    Tap("CardDeckNextButton");
    EXPECT_EQ(Shown(), "Built-in 1 of 1");
    EXPECT_EQ(prefs().getString(art::kDeckKey), art::kBuiltInDeck);
    EXPECT_EQ(art::cardDeck(), nullptr);
  }
}
