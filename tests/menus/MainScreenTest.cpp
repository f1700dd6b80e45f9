// The main screen: the choice of opponent, the two names under their rules, each
// side's record and the Play button, on the real launcher scene.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/TextEntry.h"
#include "menus/LauncherScene.h"
#include "menus/NameEntry.h"
#include "menus/ScreensFixture.h"
#include "scores/NameRules.h"

namespace {

class MainScreen : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    Launcher::hostNickName.clear();
    Launcher::guestNickName.clear();
    Launcher::updatedHostNickName = Launcher::updatedGuestNickName = false;
  }
  engine::TextEntry& Field(engine::Object* o) { return *o->getComponent<engine::TextEntry>(); }
  engine::TextEntry& HostField() { return Field(launcher().HostNickName); }
  engine::TextEntry& GuestField() { return Field(launcher().GuestNickName); }
  // Types into a field as the keys do, then lets the frame handler refresh.
  void Type(engine::TextEntry& field, const std::string& text) {
    field.insert(text);
    Frames(1);
  }
  void Erase(engine::TextEntry& field) {
    field.setCaret(field.text().size());
    while (field.caret() > 0) field.backspace();
    Frames(1);
  }
  bool ChoicesEnabled() {
    Launcher& l = launcher();
    bool all = true, any = false;
    for (auto* b :
         {l.PassNPlayButton, l.ComputerEasyButton, l.ComputerMediumButton, l.ComputerHardButton}) {
      all = all && b->interactable();
      any = any || b->interactable();
    }
    EXPECT_EQ(all, any) << "the four choice buttons disagree";
    return all;
  }
  // The visible mode circle's name, "" for none.
  std::string Circle() {
    std::string shown;
    Launcher& l = launcher();
    for (auto* c : {l.PassNPlayCircleObject, l.ComputerEasyCircleObject,
                    l.ComputerMediumCircleObject, l.ComputerHardCircleObject})
      if (c->visible()) shown += (shown.empty() ? "" : ",") + c->name();
    return shown;
  }
  bool PlayShown() { return launcher().PlayGameButtonObject->visible(); }
  // Name, wins, losses and last win of a column.
  std::vector<std::string> Column(bool host) {
    Launcher& l = launcher();
    auto t = [](engine::Text* x) { return x->text(); };
    return host ? std::vector<std::string>{t(l.HostPlayerName), t(l.GamesWonByHostPlayer),
                                           t(l.GamesLostByHostPlayer), t(l.LastWinByHostPlayer)}
                : std::vector<std::string>{t(l.GuestPlayerName), t(l.GamesWonByGuestPlayer),
                                           t(l.GamesLostByGuestPlayer), t(l.LastWinByGuestPlayer)};
  }
  using Col = std::vector<std::string>;
  const Col kEmpty{"", "", "", ""};
  std::string Stored(const char* key) {
    return prefs().hasKey(key) ? prefs().getString(key) : "<absent>";
  }
};

TEST_F(MainScreen, WithoutAHostNameNothingCanBeChosen) {
  // White space counts in any script: a no-break space, an ideographic space.
  for (const char* stored : {"<absent>", "", "   ", " \t\xC2\xA0", "\xE3\x80\x80"}) {
    SCOPED_TRACE(stored);
    if (std::string(stored) != "<absent>") prefs().setString("PlayerName", stored);
    OpenLauncher();
    EXPECT_FALSE(ChoicesEnabled());
    EXPECT_FALSE(PlayShown());
    EXPECT_EQ(Circle(), "");
    EXPECT_EQ(Column(true), kEmpty);
    EXPECT_EQ(Column(false), kEmpty);
    EXPECT_FALSE(launcher().GuestNickNameObject->visible());
  }
}

TEST_F(MainScreen, TypingAHostNameEnablesTheChoicesButNotPlay) {
  prefs().setInt("Score-Ann", 3);
  prefs().setInt("IScore-Ann", 1);
  prefs().setInt("Loss-Ann", 2);
  OpenLauncher();
  Tap("HostNickName");
  Type(HostField(), "Ann");
  EXPECT_EQ(Stored("PlayerName"), "Ann");
  EXPECT_GT(store_->flushes, 0);
  EXPECT_EQ(Launcher::hostNickName, "Ann");
  EXPECT_TRUE(ChoicesEnabled());
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Column(true), (Col{"Ann", "4", "2", ""}));
}

TEST_F(MainScreen, EachChoiceStoresItsKeysAndShowsItsOpponent) {
  prefs().setString("PlayerName", "Ann");
  prefs().setString("GuestName", "Bob");
  prefs().setInt("Score-Hard Computer", 5);
  prefs().setInt("Loss-Bob", 7);
  struct Case {
    const char* button;
    const char* circle;
    const char* difficulty;
    const char* playType;
    const char* info;
    Col guest;
    bool guestField;
  } cases[] = {
      {"ComputerEasyButton",
       "ComputerEasyCircleObject",
       "Easy",
       "",
       "Does Not Use Wild Cards\nPlays Only Two Cards Per Turn",
       {"Easy Computer", "0", "0", ""},
       false},
      {"PassNPlayButton",
       "PassNPlayCircleObject",
       "",
       "PassAndPlay",
       "",
       {"Bob", "0", "7", ""},
       true},
      {"ComputerMediumButton",
       "ComputerMediumCircleObject",
       "Medium",
       "",
       "Does Not Use Wild Cards\nPlays Unlimited Cards Per Turn",
       {"Medium Computer", "0", "0", ""},
       false},
      {"ComputerHardButton",
       "ComputerHardCircleObject",
       "Hard",
       "",
       "Uses Wild Cards\nPlays Unlimited Cards Per Turn",
       {"Hard Computer", "5", "0", ""},
       false},
      {"PassNPlayButton",
       "PassNPlayCircleObject",
       "",
       "PassAndPlay",
       "",
       {"Bob", "0", "7", ""},
       true},
  };
  OpenLauncher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const int flushes = store_->flushes;
    Tap(c.button);
    EXPECT_EQ(Stored("ComputerDifficulty"), c.difficulty);
    EXPECT_EQ(Stored("LocalPlayType"), c.playType);
    EXPECT_GT(store_->flushes, flushes);
    EXPECT_EQ(launcher().computerDifficulty, c.difficulty);
    EXPECT_EQ(launcher().PlayInfoText->text(), c.info);
    EXPECT_EQ(Circle(), c.circle);
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(Column(false), c.guest);
    EXPECT_EQ(launcher().GuestNickNameObject->visible(), c.guestField);
    EXPECT_EQ(launcher().GuestNickNameTextObject->visible(), c.guestField);
    EXPECT_EQ(Column(true), (Col{"Ann", "0", "0", ""}));
  }
  EXPECT_EQ(Launcher::guestNickName, "Bob");
}

TEST_F(MainScreen, PassAndPlayWaitsForTheGuestName) {
  prefs().setString("PlayerName", "Ann");
  OpenLauncher();
  Tap("PassNPlayButton");
  EXPECT_TRUE(launcher().GuestNickNameObject->visible());
  EXPECT_EQ(GuestField().text(), "");
  EXPECT_FALSE(PlayShown());
  // A change of the host name does not let a game start without the guest.
  Tap("HostNickName");
  Type(HostField(), "e");
  EXPECT_FALSE(PlayShown());
  Tap("GuestNickName");
  Type(GuestField(), "Bob");
  EXPECT_EQ(Stored("GuestName"), "Bob");
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(Column(false), (Col{"Bob", "0", "0", ""}));
  // Typing inside the name keeps the caret where it is.
  GuestField().setCaret(1);
  Type(GuestField(), "o");
  EXPECT_EQ(GuestField().text(), "Boob");
  EXPECT_EQ(GuestField().caret(), 2u);
  Erase(GuestField());
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Column(false), kEmpty);
  EXPECT_EQ(Stored("GuestName"), "");
}

TEST_F(MainScreen, EmptyingTheHostNameWithdrawsTheChoice) {
  prefs().setString("PlayerName", "Ann");
  prefs().setString("GuestName", "Bob");
  OpenLauncher();
  Tap("PassNPlayButton");
  ASSERT_TRUE(PlayShown());
  Tap("HostNickName");
  Erase(HostField());
  EXPECT_EQ(Circle(), "");
  EXPECT_FALSE(PlayShown());
  EXPECT_FALSE(ChoicesEnabled());
  EXPECT_EQ(GuestField().text(), "");
  EXPECT_TRUE(launcher().GuestNickNameObject->visible());
  EXPECT_EQ(Column(true), kEmpty);
  EXPECT_EQ(Column(false), kEmpty);
  EXPECT_EQ(Launcher::guestNickName, "");
  EXPECT_EQ(Stored("GuestName"), "Bob");  // the launcher does not forget the stored guest
  // The guest field that stays open takes a name, but without a choice there is no
  // game to play, whether or not the host name comes back first.
  Tap("GuestNickName");
  Type(GuestField(), "Cy");
  EXPECT_FALSE(PlayShown());
  Tap("HostNickName");
  Type(HostField(), "Ann");
  Tap("GuestNickName");
  Type(GuestField(), "l");
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Circle(), "");
  Erase(HostField());
  // A name of spaces is blank too.
  Type(HostField(), "   ");
  EXPECT_FALSE(ChoicesEnabled());
}

TEST_F(MainScreen, ReturningFromAGameShowsTheRecordAndAskForANewChoice) {
  prefs().setString("PlayerName", "Ann");
  OpenLauncher();
  Tap("ComputerEasyButton");
  prefs().setInt("Score-Ann", 1);  // the game the table recorded
  OpenLauncher();
  EXPECT_EQ(Circle(), "");
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Column(true), (Col{"Ann", "1", "0", ""}));
  EXPECT_EQ(Stored("ComputerDifficulty"), "Easy");
  // Back on the main screen from another one, the choice stays.
  Tap("ComputerHardButton");
  launcher().DisplayScreen("Settings Screen");
  launcher().DisplayScreen("Main Screen");
  Frames(1);
  EXPECT_EQ(Circle(), "ComputerHardCircleObject");
  EXPECT_TRUE(PlayShown());
}

TEST_F(MainScreen, PlayOpensTheTable) {
  prefs().setString("PlayerName", "Ann");
  OpenLauncher();
  bool opened = false;
  engine_->registerScene(2, "PassPlay", [&opened](engine::Scene&) { opened = true; });
  Tap("ComputerMediumButton");
  Tap("PlayGameButtonObject");
  Frames(1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(engine_->activeScene()->number(), 2);
  EXPECT_EQ(Launcher::hostNickName, "Ann");
}

TEST_F(MainScreen, NamesRefuseTheSeparatorsAndStopAtTwentyCharacters) {
  const std::string hint = Utilities::kSeparatorHint;
  const std::string full = Utilities::kNameLimitHint;
  const std::string control = Utilities::kControlCharacterHint;
  struct Case {
    std::vector<std::string> typed;  // one typing (or paste) per frame
    std::string name, hint;
  } cases[] = {
      {{"Ann"}, "Ann", ""},
      {{"A", "|"}, "A", hint},
      {{"A|n~n%&"}, "Ann", hint},  // a paste keeps the hint for what it refused
      {{"~", "nn"}, "nn", ""},     // typing on clears it
      {{"Zoë Ångström"}, "Zoë Ångström", ""},
      {{"12345678901234567890"}, "12345678901234567890", ""},
      {{"12345678901234567890", "1"}, "12345678901234567890", full},
      {{"Ωμέγα Ωμέγα Ωμέγα Ωμέγα"}, "Ωμέγα Ωμέγα Ωμέγα Ωμ", full},
      {{"1234567890123456789|0x"}, "12345678901234567890", hint},  // both: the separators'
      {{"12345678901234567890", "1", "~"}, "12345678901234567890", hint},
      {{"Ann", "\xE2\x80\xAE"}, "Ann", control},  // a right-to-left override
      {{"A\tn|n"}, "Ann", control},               // the first refused character's hint
      {{"A|n\xC2\x85n"}, "Ann", hint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.front());
    prefs().deleteKey("PlayerName");
    OpenLauncher();
    Tap("HostNickName");
    for (const std::string& t : c.typed) Type(HostField(), t);
    EXPECT_EQ(HostField().text(), c.name);
    EXPECT_EQ(Stored("PlayerName"), c.name);
    EXPECT_EQ(launcher().NameHintText->text(), c.hint);
  }
}

// The stricter filter, attached to no field: ASCII letters only, as capitals.
TEST(NameValidation, LettersBecomeCapitalsAndAllElseIsRefused) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'}, {U'z', U'Z'}, {U'A', U'A'}, {U'Z', U'Z'}, {U'`', 0},      {U'{', 0},
      {U'@', 0},    {U'[', 0},    {U'5', 0},    {U' ', 0},    {U'\u00E9', 0}, {U'\u0416', 0},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(menus::nameValidation(in), out) << static_cast<std::uint32_t>(in);
}

// A stored name that breaks the rules (an older or an edited store) stays in its
// field with the hint saying why, and no game can be chosen or started under it
// until the player types another; the stored name is not rewritten meanwhile.
TEST_F(MainScreen, AStoredNameAgainstTheRulesIsAskedForAgain) {
  const std::string sep = Utilities::kSeparatorHint;
  const std::string full = Utilities::kNameLimitHint;
  const std::string control = Utilities::kControlCharacterHint;
  std::string twenty;  // 20 characters as the fields count them: 10 accented letters
  for (int i = 0; i < 10; ++i) twenty += "e\xCC\x81";
  struct Case {
    const char* what;
    std::string host, guest;
    bool hostBad;
    std::string hint;  // "" for names that play
  } cases[] = {
      {"host with separators", "Bo|b~x", "Cy", true, sep},
      {"host of 21 characters", twenty + "x", "Cy", true, full},
      {"host with a line break", "Ann\nBob", "Cy", true, control},
      {"host with a bidi override", "Ann\xE2\x80\xAE", "Cy", true, control},
      {"host not UTF-8", "Zo\xEB", "Cy", true, Utilities::kMalformedNameHint},
      {"guest with a separator", "Ann", "B|b", false, sep},
      {"guest with a tab", "Ann", "Bo\tb", false, control},
      {"both of 20 characters", twenty, twenty, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs().setString("PlayerName", c.host);
    prefs().setString("GuestName", c.guest);
    Launcher::hostNickName.clear();
    Launcher::guestNickName.clear();
    OpenLauncher();
    bool opened = false;
    engine_->registerScene(2, "PassPlay", [&opened](engine::Scene&) { opened = true; });
    auto PlayRefused = [&] {
      launcher().PlayGame();  // as a key or the automation could press it
      Frames(1);
      EXPECT_FALSE(opened);
      EXPECT_EQ(engine_->activeScene()->number(), menus::kLauncherSceneNumber);
    };
    const std::string& hint = launcher().NameHintText->text();
    EXPECT_EQ(HostField().text(), c.host);
    if (c.hint.empty()) {
      EXPECT_TRUE(ChoicesEnabled());
      Tap("PassNPlayButton");
      EXPECT_TRUE(PlayShown());
      EXPECT_EQ(hint, "");
      continue;
    }
    if (c.hostBad) {
      EXPECT_EQ(hint, c.hint);
      EXPECT_FALSE(ChoicesEnabled());
      EXPECT_EQ(Column(true), kEmpty);
      Tap("ComputerEasyButton");
      EXPECT_EQ(Circle(), "");
      EXPECT_FALSE(PlayShown());
      PlayRefused();
      // Still the hint after an edit that leaves the name against the rules.
      Tap("HostNickName");
      Type(HostField(), "y");
      EXPECT_EQ(hint, c.hint);
      EXPECT_FALSE(ChoicesEnabled());
      EXPECT_EQ(Stored("GuestName"), c.guest);
      Erase(HostField());
      Type(HostField(), "Ann");
      EXPECT_EQ(hint, "");
      EXPECT_EQ(Stored("PlayerName"), "Ann");
      EXPECT_TRUE(ChoicesEnabled());
      Tap("PassNPlayButton");  // the stored guest is still there
      EXPECT_EQ(GuestField().text(), c.guest);
    } else {
      EXPECT_EQ(hint, "");  // the guest's field is not shown yet
      EXPECT_TRUE(ChoicesEnabled());
      Tap("PassNPlayButton");
      EXPECT_EQ(GuestField().text(), c.guest);
      EXPECT_EQ(hint, c.hint);
      EXPECT_FALSE(PlayShown());
      EXPECT_EQ(Column(false), kEmpty);
      PlayRefused();
      // A computer needs no guest: the hint goes with the guest's field, and comes back.
      Tap("ComputerEasyButton");
      EXPECT_TRUE(PlayShown());
      EXPECT_EQ(hint, "");
      Tap("PassNPlayButton");
      EXPECT_EQ(hint, c.hint);
      EXPECT_FALSE(PlayShown());
      EXPECT_EQ(Stored("GuestName"), c.guest);
      Tap("GuestNickName");
      Erase(GuestField());
      Type(GuestField(), "Bob");
      EXPECT_EQ(hint, "");
      EXPECT_EQ(Stored("GuestName"), "Bob");
    }
    EXPECT_TRUE(PlayShown());
    Tap("PlayGameButtonObject");
    Frames(1);
    EXPECT_TRUE(opened);
  }
}

}  // namespace

// At first start the keys go to the name field: typed text lands there without a
// click. With a stored name nothing takes the keys before the player chooses.
TEST_F(MainScreen, AtFirstStartTheNameFieldHasTheKeys) {
  for (std::string stored : {"<absent>", "", "  ", "Ann"}) {
    SCOPED_TRACE(stored);
    if (stored != "<absent>")
      prefs().setString("PlayerName", stored);
    else
      stored.clear();
    Launcher::hostNickName.clear();
    OpenLauncher();
    if (stored == "Ann") {
      EXPECT_EQ(enginetest::focusName(*engine_), "-");
      continue;
    }
    EXPECT_EQ(enginetest::focusName(*engine_), "HostNickName");
    engine::InputEvent typed{engine::InputEvent::Kind::Text, {}, {}, "Zoe"};
    engine_->pushEvent(typed);
    Frames(2);
    EXPECT_EQ(Stored("PlayerName"), stored + "Zoe");
    EXPECT_TRUE(ChoicesEnabled());
  }
}

// While no name is typed the line over the grey choices says why, in the caption's
// place; a stored name against the rules shows its own hint under the field instead.
TEST_F(MainScreen, TheGreyChoicesSayWhy) {
  auto HintShown = [this] {
    const bool hint = launcher().ChoiceHintText->object().visible();
    EXPECT_NE(hint, launcher().OpponentCaption->object().visible()) << "one line, not both";
    return hint;
  };
  OpenLauncher();
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(launcher().ChoiceHintText->text(), "Type your name first");
  Tap("HostNickName");
  Type(HostField(), "Ann");
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(launcher().OpponentCaption->text(), "Choose Your Opponent");
  Erase(HostField());
  EXPECT_TRUE(HintShown());
  Type(HostField(), "   ");
  EXPECT_TRUE(HintShown());

  prefs().setString("PlayerName", "Bo|b");
  Launcher::hostNickName.clear();
  OpenLauncher();
  EXPECT_FALSE(ChoicesEnabled());
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(launcher().NameHintText->text(), Utilities::kSeparatorHint);
}

// The chosen opponent's button has the chosen look beside its circle; choosing
// another moves it, and a withdrawn choice leaves no button marked.
TEST_F(MainScreen, TheChosenButtonIsMarked) {
  prefs().setString("PlayerName", "Ann");
  OpenLauncher();
  auto Marked = [this] {
    Launcher& l = launcher();
    std::string marked;
    for (auto* b :
         {l.PassNPlayButton, l.ComputerEasyButton, l.ComputerMediumButton, l.ComputerHardButton}) {
      const engine::Color c = b->object().getComponent<engine::Image>()->tint();
      if (c.r != 255 || c.g != 255 || c.b != 255)
        marked += (marked.empty() ? "" : ",") + b->object().name();
    }
    return marked;
  };
  EXPECT_EQ(Marked(), "");
  for (const char* button : {"ComputerEasyButton", "PassNPlayButton", "ComputerHardButton"}) {
    Tap(button);
    EXPECT_EQ(Marked(), button);
  }
  Tap("HostNickName");
  Erase(HostField());
  EXPECT_EQ(Marked(), "");
  EXPECT_EQ(Circle(), "");
}
