// The score backup, restore and clearing on the real launcher scene, over a scripted
// backup place: the payload, the prompts, the restore's filter and its single
// commit, the clearing, failed requests and replies that come too late.
#include <chrono>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "menus/BackupFixture.h"
#include "platform/DateText.h"
#include "platform/EnvVar.h"
#include "scores/DataFiles.h"
#include "scores/ScoreStore.h"

namespace {

using Value = platform::PreferenceStore::Value;
using Values = std::map<std::string, Value>;

// The 12-digit stamps of a payload or a store replaced by "(stamp)".
std::string Masked(const std::string& payload) {
  // Matches runs of exactly twelve digits, so "202601011200" becomes "(stamp)" while counts such
  // as 1 or 40 stay readable.
  return std::regex_replace(payload, std::regex("[0-9]{12}"), "(stamp)");
}

// std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11. The
// -1 in tm_isdst makes mktime work out by itself whether summer time applies; a fixed 0 or 1 could
// shift the moment by an hour.
platform::Moment LocalMoment(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The keys that are not score history, which nothing here may touch.
void StoreOtherKeys(platform::PreferenceStore& s) {
  // None of these ten keys holds a '-' or ends in "List" or "Matches". The clearing test tells
  // history from the rest by just those marks, so a key added here must keep to that.
  s.setString("PlayerName", "Ann");
  s.setString("GuestName", "Bob");
  s.setString("WildCard", "King");
  s.setInt("SpeedFactor", 3);
  s.setString("midgame_flag", "Y");
  s.setString("midgame_host", "Ann");
  s.setString("midgame_opponent", "Hard Computer");
  s.setInt("midgame_host_score", 4);
  s.setInt("midgame_opponent_score", 2);
  s.setInt("hba", 2);
}

class Backup : public BackupFixture {
 protected:
  void SetUp() override {
    BackupFixture::SetUp();
    OpenLauncher();
  }
  void TearDown() override {
    // The flag is static and would carry over into the next test if it were left set.
    GP::playFabConnected = false;
    BackupFixture::TearDown();
  }
  // Settings opened with the back-end in place, so that its two buttons work.
  void OpenSettings() {
    // Set by hand because the scripted place leaves its logins unanswered, and set before the
    // screen is displayed.
    GP::playFabConnected = true;
    launcher().DisplayScreen("Settings Screen");
    Frames(1);
  }
  // A history of several players, both families of games, and a stored date that
  // the store's own readers would show.
  static void PlaySomeGames() {
    // The third argument names the winner: after the first two games Ann and Bob have one win and
    // one loss each against the other.
    Utilities::OfflineGameResults("Ann", "Bob", "Ann");
    Utilities::OfflineGameResults("Ann", "Bob", "Bob");
    Utilities::OfflineGameResults("Ann", "Hard Computer", "Ann");
    Utilities::OfflineGameResults("Cleo", "Easy Computer", "Easy Computer");
    Utilities::OnlineGameResults("Ann", "Dev", "Dev");
  }
  Launcher& l() { return launcher(); }
};

TEST_F(Backup, PayloadOfOneGameReadsAsTheExample) {
  // A missing key adds nothing at all, not a zero or an empty record, so a store without history
  // gives an empty payload. The clearing test relies on this too.
  EXPECT_EQ(Launcher::CombineScores(), "");
  EXPECT_EQ(Launcher::AppendIntPref("Score-A"), "");
  EXPECT_EQ(Launcher::AppendStringPref("HostList"), "");
  Utilities::OfflineGameResults("A", "B", "A");
  // Each record is key%value&, and the entries of a list are joined by '|'. A's win counts for A
  // alone and again for the pairing, which is stored from both sides as A~B and B~A. Only the
  // winner gets a LastWin, so there is none for B.
  EXPECT_EQ(Masked(Launcher::CombineScores()),
            "Score-A%1&Loss-A%0&LastWin-A%(stamp)&Score-B%0&Loss-B%1&Score-A~B%1&Loss-A~B%0&"
            "LastWin-A~B%(stamp)&Score-B~A%0&Loss-B~A%1&GuestList%B&HostList%A&OfflineMatches%"
            "A~B|B~A&");
  // An online game puts each entry's online records beside its offline ones, and its
  // pairings after the offline ones.
  Utilities::OnlineGameResults("A", "C", "C");
  // A lost the online game, so IScore-A is 0 and ILoss-A is 1, with no ILastWin-A; the stamp
  // appears under the winner's side, C~A. The two checks below pin only the start and the end of
  // the payload.
  const std::string payload = Masked(Launcher::CombineScores());
  EXPECT_TRUE(payload.starts_with("Score-A%1&IScore-A%0&Loss-A%0&ILoss-A%1&LastWin-A%(stamp)&"))
      << payload;
  EXPECT_TRUE(payload.ends_with(
      "&IScore-A~C%0&ILoss-A~C%1&IScore-C~A%1&ILoss-C~A%0&ILastWin-C~A%(stamp)&GuestList%B&"
      "HostList%A&RemoteList%C&OfflineMatches%A~B|B~A&OnlineMatches%A~C|C~A&"))
      << payload;
}

TEST_F(Backup, DateIsTheCulturesLongDateAndLongTimeAndReadsBack) {
  const platform::Moment when = LocalMoment(2026, 12, 17, 18, 7, 58);
  // The culture's own pattern puts a narrow no-break space before the day period.
  EXPECT_EQ(platform::formatFullDateTime(when), "Thursday, December 17, 2026 6:07:58\u202FPM");
  // Reading takes the narrow no-break space as well as a plain one before PM. Text after the date,
  // a missing time or another layout gives nullopt instead of a partly read moment.
  EXPECT_EQ(platform::parseFullDateTime("Thursday, December 17, 2026 6:07:58\u202FPM"), when);
  EXPECT_EQ(platform::parseFullDateTime("Thursday, December 17, 2026 6:07:58 PM"), when);
  for (const char* bad : {"", "17.12.2026 18:07", "Thursday, December 17, 2026 6:07:58 PM and more",
                          "Thursday, December 17, 2026"})
    EXPECT_EQ(platform::parseFullDateTime(bad), std::nullopt) << bad;
  platform::setLocaleForTests("de_DE");
  EXPECT_EQ(platform::formatFullDateTime(when), "Donnerstag, 17. Dezember 2026 18:07:58");
  // The round trip is made under the same locale that wrote the text; the German form has a
  // 24-hour clock and no day period.
  EXPECT_EQ(platform::parseFullDateTime(platform::formatFullDateTime(when)), when);
  // A machine with no locale set writes the English form, as the C library does.
  platform::setLocaleForTests("");
  EnvVar noLocale("LC_ALL", "C");
  EXPECT_EQ(platform::formatFullDateTime(when), "Thursday, December 17, 2026 6:07:58\u202FPM");
  EXPECT_EQ(platform::parseFullDateTime(platform::formatFullDateTime(when)), when);
}

// What both prompts show for the records a place may hold.
struct PromptCase {
  const char* what;
  services::Record record;
  bool found;
  std::string date;  // the date line shown when found
};

TEST_F(Backup, PromptsTellWhetherABackupWasFound) {
  const std::string date = "Thursday, December 17, 2026 6:07:58\u202FPM";
  // The scores key alone decides whether a backup was found: a date without it counts as none,
  // while an empty value counts as a backup. The date is only shown, exactly as stored, so German
  // text appears unchanged and a missing date gets a substitute line.
  const std::vector<PromptCase> cases = {
      {"no record", {}, false, ""},
      {"a date without scores", {{"QVX - Save Date Time", date}}, false, ""},
      {"a backup",
       {{"QVX - Save Date Time", date}, {"QVX - Game Stats", "Score-A%1&"}},
       true,
       date},
      {"a backup of an empty history",
       {{"QVX - Save Date Time", date}, {"QVX - Game Stats", ""}},
       true,
       date},
      {"another culture's date",
       {{"QVX - Save Date Time", "Donnerstag, 17. Dezember 2026 18:07:58"},
        {"QVX - Game Stats", "Score-A%1&"}},
       true,
       "Donnerstag, 17. Dezember 2026 18:07:58"},
      {"scores without a date", {{"QVX - Game Stats", "Score-A%1&"}}, true, "An Unknown Date"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    place_->record = c.record;
    OpenSettings();
    Tap("BackupScoresButton");
    ASSERT_EQ(place_->gets.size(), 1u);
    EXPECT_EQ(l().currentScreen, "Settings Screen");  // until the reply
    place_->AnswerGet();
    EXPECT_EQ(l().currentScreen, "Backup Choice Screen");
    EXPECT_EQ(Text(l().BackupScoresText),
              c.found ? "Current Score Backup Was On\n" + c.date +
                            "\n\nDo You Wish To Overwrite\nThis With A New Backup?"
                      : "No Prior Backup Was Found.\n\nDo You Wish To Save\nThe Current Game "
                        "Score History?");

    // The backup prompt is still showing from the first half, so Settings is opened again before
    // the second prompt is asked for.
    OpenSettings();
    Tap("RestoreScoresButton");
    place_->AnswerGet();
    EXPECT_EQ(l().currentScreen, "Restore Choice Screen");
    EXPECT_EQ(Text(l().RestoreScoresText),
              c.found ? "Current Score Backup Was On\n" + c.date +
                            "\n\nDo You Wish To Restore\nGame Scores From This Backup?"
                      : "No Prior Backup Was Found.\n\nThere Is Nothing To Restore");
    // Yes depends on a backup being there, while No has to work in both cases, or the player could
    // not answer the prompt.
    EXPECT_EQ(l().RestoreYesButton->interactable(), c.found);
    EXPECT_TRUE(l().RestoreNoButton->interactable());
    EXPECT_EQ(l().previousScreen, "Settings Screen");
  }
}

TEST_F(Backup, BackupThenRestoreLeavesEveryKeyAsItWas) {
  PlaySomeGames();
  StoreOtherKeys(prefs());
  prefs().flush();
  const Values before = Store();

  OpenSettings();
  Tap("BackupScoresButton");
  place_->AnswerGet();
  Tap("BackupYesButton");
  ASSERT_EQ(place_->updates.size(), 1u);
  // A reference into the queue: AnswerUpdate erases that entry, so sent may be read only before it
  // is called.
  const services::Record& sent = place_->updates[0].first;
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.at("QVX - Game Stats"), Launcher::CombineScores());
  EXPECT_EQ(l().cloudSaveString, Launcher::CombineScores());
  const auto date = platform::parseFullDateTime(sent.at("QVX - Save Date Time"));
  ASSERT_TRUE(date.has_value()) << sent.at("QVX - Save Date Time");
  // The text carries whole seconds and some time passes after the press, so the date is held to
  // within a minute, not to equality.
  EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *date), std::chrono::minutes(1));
  // Logged as it leaves, but done only when the place says so.
  EXPECT_NE(LogText().find("Data Saved\n"), std::string::npos);
  EXPECT_NE(LogText().find(Launcher::CombineScores()), std::string::npos);
  EXPECT_EQ(l().currentScreen, "Backup Choice Screen");
  // This also merges the sent keys into the place's record, which is what the restore below reads
  // back.
  place_->AnswerUpdate();
  EXPECT_EQ(l().currentScreen, "Complete Screen");
  EXPECT_EQ(Text(l().CompleteText), "Backup Is Complete");
  Tap("CompleteScreenCloseButton");
  EXPECT_EQ(l().currentScreen, "Settings Screen");

  Tap("RestoreScoresButton");
  place_->AnswerGet();
  ASSERT_TRUE(l().RestoreYesButton->interactable());
  // Counted after the prompt is open, so the difference below is due to the Yes press alone.
  const int flushes = store_->flushes;
  Tap("RestoreYesButton");
  EXPECT_EQ(Text(l().CompleteText), "Scores Have Been\nRestored From The Cloud");
  EXPECT_EQ(store_->flushes, flushes + 1);
  // The maps must match in full: an extra key, a lost one, a fresh stamp or a count that came back
  // as text would all fail here.
  EXPECT_EQ(Store(), before);
  Tap("CompleteScreenCloseButton");
  EXPECT_EQ(l().currentScreen, "Settings Screen");
}

TEST_F(Backup, CancelButtonsEndOnTheCompleteScreen) {
  const std::pair<const char*, const char*> cases[] = {
      {"BackupScoresButton", "Backup Has Been Cancelled"},
      {"RestoreScoresButton", "Restore Has Been Cancelled"}};
  place_->record = {{"QVX - Game Stats", "Score-A%1&"}};
  for (const auto& [open, message] : cases) {
    OpenSettings();
    Tap(open);
    place_->AnswerGet();
    Tap(std::string(open) == "BackupScoresButton" ? "BackupNoButton" : "RestoreNoButton");
    EXPECT_EQ(l().currentScreen, "Complete Screen");
    EXPECT_EQ(Text(l().CompleteText), message);
    Tap("CompleteScreenCloseButton");
    EXPECT_EQ(l().currentScreen, "Settings Screen");
  }
  // Score-A exists only in the place's record, so finding it in the store would mean that a
  // cancelled restore had written it.
  EXPECT_FALSE(prefs().hasKey("Score-A"));
}

// A restore of one payload over a store: the store afterwards, and lines the log holds.
struct RestoreCase {
  // One row of the restore test. The start lists only what the case needs, as the loop adds the
  // common keys, but after is the whole store, common keys included.
  const char* what;
  Values start;
  std::string payload;
  Values after;
  std::vector<std::string> logged;
};

TEST_F(Backup, RestoreWritesOnlyTheHistoryItCanRead) {
  const Values others = {{"PlayerName", Value("Ann")},     {"WildCard", Value("King")},
                         {"midgame_flag", Value("Y")},     {"midgame_host", Value("Ann")},
                         {"midgame_host_score", Value(4)}, {"hba", Value(2)}};
  // insert leaves keys already in v alone, so a case could give its own value for a common key,
  // and a start that has been through this once passes through again unchanged.
  auto with = [&others](Values v) {
    v.insert(others.begin(), others.end());
    return v;
  };
  // Counts must fit 32 bits: 2147483648 is one too many, so Loss-A keeps its 8, while -2147483648
  // is still taken. An empty value is refused for a count but accepted for a list such as
  // GuestList. In "Score-A%1%9" the value ends at the second '%', giving 1. Keys that the payload
  // does not name stay, which is why Cleo's counts outlive her place in the lists.
  const std::vector<RestoreCase> cases = {
      {"an empty payload", with({{"Score-A", Value(3)}}), "", with({{"Score-A", Value(3)}}), {}},
      {"a key twice: the later wins",
       {},
       "Score-A%1&LastWin-A%202601011200&Score-A%5&",
       with({{"Score-A", Value(5)}, {"LastWin-A", Value("202601011200")}}),
       {}},
      {"keys that are not score history",
       {},
       "hba%0&PlayerName%Eve&midgame_flag%N&WildCard%Jack&Scor%1&Score-%2&Score-A%3&",
       with({{"Score-A", Value(3)}}),
       {"Restore skipped a key that is not score history: hba",
        "Restore skipped a key that is not score history: PlayerName",
        "Restore skipped a key that is not score history: midgame_flag",
        "Restore skipped a key that is not score history: Scor",
        "Restore skipped a key that is not score history: Score-"}},
      {"counts that are not 32-bit whole numbers",
       with({{"Score-A", Value(7)}, {"Loss-A", Value(8)}}),
       "Score-A%many&Loss-A%2147483648&IScore-A%&ILoss-A% 1&Score-B%-2147483648&Loss-B%"
       "2147483647&",
       with({{"Score-A", Value(7)},
             {"Loss-A", Value(8)},
             {"Score-B", Value(-2147483647 - 1)},
             {"Loss-B", Value(2147483647)}}),
       {"Restore skipped a count that is not a whole number: Score-A = many",
        "Restore skipped a count that is not a whole number: Loss-A = 2147483648",
        "Restore skipped a count that is not a whole number: IScore-A = \n",
        "Restore skipped a count that is not a whole number: ILoss-A =  1"}},
      {"a record without a value, and empty records",
       {},
       "&&junk&GuestList%&Score-A%1%9&",
       with({{"GuestList", Value("")}, {"Score-A", Value(1)}}),
       {"Restore skipped a record without a value: junk"}},
      {"lists without a local player keep the player's counts",
       with({{"Score-Cleo", Value(4)},
             {"Loss-Cleo", Value(1)},
             {"HostList", Value("Ann|Cleo")},
             {"OfflineMatches", Value("Ann~Bob|Bob~Ann|Cleo~Bob|Bob~Cleo")}}),
       "Score-Ann%2&HostList%Ann&GuestList%Bob&OfflineMatches%Ann~Bob|Bob~Ann&",
       with({{"Score-Cleo", Value(4)},
             {"Loss-Cleo", Value(1)},
             {"Score-Ann", Value(2)},
             {"HostList", Value("Ann")},
             {"GuestList", Value("Bob")},
             {"OfflineMatches", Value("Ann~Bob|Bob~Ann")}}),
       {}},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Store() returns a copy, so deleting keys does not disturb the loop. Everything goes, the
    // launcher's own keys too, because the result is compared with the whole store.
    for (const auto& [key, v] : Store()) prefs().deleteKey(key);
    for (const auto& [key, v] : with(c.start)) {
      // The setter follows the type held, since a Value with the number 4 and one with the text
      // "4" are not equal.
      if (const auto* i = std::get_if<std::int32_t>(&v))
        prefs().setInt(key, *i);
      else
        prefs().setString(key, std::get<std::string>(v));
    }
    // Emptied for each case, so that a line from the case before can neither satisfy nor spoil the
    // checks below.
    Utilities::EmptyLog();
    place_->record = {{"QVX - Game Stats", c.payload}};
    OpenSettings();
    Tap("RestoreScoresButton");
    place_->AnswerGet();
    // The payload is held from the moment the prompt opens, so Yes restores it without a second
    // read.
    EXPECT_EQ(l().cloudRestoreString, c.payload);
    Tap("RestoreYesButton");
    // Skipped records do not make the restore fail: the message is the same even when the payload
    // was empty.
    EXPECT_EQ(Text(l().CompleteText), "Scores Have Been\nRestored From The Cloud");
    EXPECT_EQ(Store(), c.after);
    const std::string log = LogText();
    for (const std::string& line : c.logged)
      EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
    // A case that lists no lines also requires that nothing was skipped.
    if (c.logged.empty()) {
      EXPECT_EQ(log.find("Restore skipped"), std::string::npos) << log;
    }
  }
}

// A store whose commits can be made to fail; it keeps what its flushes committed, as
// a file on the disk would.
class FailingStore : public platform::PreferenceStore {
 public:
  bool flush() override {
    ++flushes;
    // A failed flush is counted but leaves pending_ as it is, so whatever is still waiting there
    // goes out with the next flush that works.
    if (fail) return false;
    // An entry with a value is a write; one without is a deletion.
    for (const auto& [key, v] : pending_) {
      if (v)
        committed[key] = *v;
      else
        committed.erase(key);
    }
    commits.push_back(pending_.size());
    pending_.clear();
    return true;
  }
  bool fail = false;
  int flushes = 0;
  std::vector<std::size_t> commits;  // the number of keys each commit wrote
  Values committed;
};

TEST_F(Backup, RestoreAndClearingCommitAllInOneFlushOrNothing) {
  auto owned = std::make_unique<FailingStore>();
  // The reference is taken before the store is handed over. From here on this test reads s, not
  // the fixture's store_, because s is the store in use.
  FailingStore& s = *owned;
  platform::setPrefs(std::move(owned));
  PlaySomeGames();
  StoreOtherKeys(s);
  s.flush();
  const Values before = s.all();
  ASSERT_EQ(s.committed, before);
  const std::string payload =
      "Score-Ann%40&Loss-Ann%41&Score-Zed%1&Loss-Zed%0&HostList%Zed&OfflineMatches%Zed~Ann|Ann~"
      "Zed&";
  place_->record = {{"QVX - Game Stats", payload}};

  // A commit that fails: the store goes back to what it held, now and on the disk,
  // and the player is told; no Complete screen.
  s.fail = true;
  OpenSettings();
  Tap("RestoreScoresButton");
  place_->AnswerGet();
  Tap("RestoreYesButton");
  // The prompt stays with Yes enabled, so the second press further down repeats the restore
  // without a new read.
  EXPECT_EQ(l().currentScreen, "Restore Choice Screen");
  EXPECT_EQ(Text(l().RestoreChoiceFailureText), "The scores could not be saved on this device");
  EXPECT_TRUE(l().RestoreYesButton->interactable());
  EXPECT_EQ(s.all(), before);
  s.fail = false;
  // Looking at the values in memory is not enough: restored keys left waiting by the failed commit
  // would reach the disk with this flush.
  s.flush();
  EXPECT_EQ(s.committed, before);

  // The same restore when the commit works: one flush holding every restored key.
  s.commits.clear();
  const int flushes = s.flushes;
  Tap("RestoreYesButton");
  EXPECT_EQ(s.flushes, flushes + 1);
  // One commit with six keys, the six records of the payload: four counts, HostList and
  // OfflineMatches.
  EXPECT_EQ(s.commits, std::vector<std::size_t>{6});
  EXPECT_EQ(s.committed, s.all());
  EXPECT_EQ(s.getInt("Score-Ann"), 40);
  EXPECT_EQ(Text(l().RestoreChoiceFailureText), "");  // gone with its screen

  // Clearing that cannot be committed erases nothing.
  const Values restored = s.all();
  s.fail = true;
  OpenSettings();
  Tap("ClearScoresButton");
  Tap("ClearYesButton");
  EXPECT_EQ(l().currentScreen, "Clear Choice Screen");
  EXPECT_EQ(Text(l().ClearChoiceFailureText), "The scores could not be erased on this device");
  EXPECT_EQ(s.all(), restored);
}

TEST_F(Backup, ClearingAsksFirstAndKeepsTheSaveTheNamesAndTheSettings) {
  PlaySomeGames();
  Utilities::AddToRemoteList("Dev");
  StoreOtherKeys(prefs());
  Values kept;
  // History is recognised by its key: a '-' as in "Score-Ann", or an ending in "List" or
  // "Matches". Everything else has to survive the clearing.
  for (const auto& [key, v] : Store())
    if (key.find('-') == std::string::npos && !key.ends_with("List") && !key.ends_with("Matches"))
      kept[key] = v;
  // The ten above, and what the launcher itself keeps (the backup place, ...).
  ASSERT_GE(kept.size(), 10u);

  OpenSettings();
  Tap("ClearScoresButton");
  EXPECT_EQ(l().currentScreen, "Clear Choice Screen");
  EXPECT_TRUE(Text(l().ClearScoresText).starts_with("Erase All Score History?"));
  // Nothing is focused, so Return alone erases nothing; Tab reaches Cancel first.
  EXPECT_EQ(engine_->focused(), nullptr);
  engine_->moveFocus(false);
  EXPECT_EQ(engine_->focused(), l().ClearNoButton);
  Tap("ClearNoButton");
  EXPECT_EQ(l().currentScreen, "Settings Screen");
  EXPECT_TRUE(prefs().hasKey("Score-Ann"));

  Tap("ClearScoresButton");
  // Read after the cancelled attempt, so only the commit made by Yes is counted.
  const int flushes = store_->flushes;
  Tap("ClearYesButton");
  EXPECT_EQ(store_->flushes, flushes + 1);
  EXPECT_EQ(Text(l().CompleteText), "All Score History\nHas Been Cleared");
  // Equality checks both sides at once: no history key is left, and none of the other keys was
  // lost or changed.
  EXPECT_EQ(Store(), kept);
  EXPECT_EQ(Launcher::CombineScores(), "");
  EXPECT_EQ(Utilities::GetMidGameFlag(), "Y");
  Tap("CompleteScreenCloseButton");
  EXPECT_EQ(l().currentScreen, "Settings Screen");
}

// A failed request, by where it was sent from.
struct FailureCase {
  const char* what;
  const char* button;  // on Settings
  bool failTheSave;    // the update fails, after a read that worked
  services::Failure failure;
  const char* logged;
  const char* screen;  // the screen that stays
  // A pointer to member, because each failure shows on its own screen's text; it is applied to the
  // current launcher when it is read.
  engine::Text* Launcher::*line;
};

TEST_F(Backup, AFailedRequestShowsWhatFailedAndLeavesTheScreenUsable) {
  using K = services::Failure::Kind;
  // The player's line is the failure's message, while the log takes its last text, such as "HTTP
  // 401".
  const std::vector<FailureCase> cases = {
      {"backup prompt",
       "BackupScoresButton",
       false,
       {K::Unreachable, "The backup place cannot be reached", "connect: timed out"},
       "Unable To Read User Cloud Save Data - Error: connect: timed out",
       "Settings Screen",
       &Launcher::SettingsBackupFailureText},
      {"restore prompt",
       "RestoreScoresButton",
       false,
       {K::Refused, "The server refused the password", "HTTP 401"},
       "Unable To Read User Cloud Save Data - Error: HTTP 401",
       "Settings Screen",
       &Launcher::SettingsBackupFailureText},
      {"backup",
       "BackupScoresButton",
       true,
       {K::TooLarge, "The score history is too large for this back-end", "value over 300000"},
       "Error Updating User Game Data Cloud Save Data value over 300000",
       "Backup Choice Screen",
       &Launcher::BackupChoiceFailureText},
  };
  Utilities::OfflineGameResults("Ann", "Bob", "Ann");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Utilities::EmptyLog();
    OpenSettings();
    Tap(c.button);
    // The Yes button belongs to the prompt, so the read has to succeed before an update can be
    // sent and failed.
    if (c.failTheSave) {
      place_->AnswerGet();
      Tap("BackupYesButton");
      place_->FailUpdate(c.failure);
    } else {
      place_->FailGet(c.failure);
    }
    EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
    EXPECT_EQ(l().currentScreen, c.screen);
    EXPECT_EQ(Text(l().*c.line), c.failure.message);
    EXPECT_NE(Text(l().CompleteText), "Backup Is Complete");
    // The same press sends the request again; an answer clears the line.
    Tap(c.failTheSave ? "BackupYesButton" : c.button);
    if (c.failTheSave) {
      // The failed request has already left the queue, so the single entry is the one sent by the
      // second press.
      ASSERT_EQ(place_->updates.size(), 1u);
      place_->AnswerUpdate();
      EXPECT_EQ(Text(l().CompleteText), "Backup Is Complete");
    } else {
      ASSERT_EQ(place_->gets.size(), 1u);
      place_->AnswerGet();
      EXPECT_EQ(Text(l().*c.line), "");
    }
  }
  // A reply that holds no record at all is a failure too, not a silent stop.
  OpenSettings();
  Tap("RestoreScoresButton");
  // nullopt differs from an empty record: an empty one opens the prompt saying that no backup was
  // found, while this one stays on Settings with an error.
  place_->AnswerGet(std::nullopt);
  EXPECT_EQ(l().currentScreen, "Settings Screen");
  EXPECT_EQ(Text(l().SettingsBackupFailureText), "The backup place sent no record");
  // The line goes with its screen.
  l().DisplayScreen("Main Screen");
  EXPECT_EQ(Text(l().SettingsBackupFailureText), "");
}

TEST_F(Backup, RepliesAfterTheLauncherWasLeftTouchNothing) {
  Utilities::OfflineGameResults("Ann", "Bob", "Ann");
  OpenSettings();
  Tap("BackupScoresButton");
  place_->AnswerGet();
  Tap("BackupYesButton");
  // Settings is opened again with the update unanswered, so that a read and an update are waiting
  // at the same time.
  OpenSettings();
  Tap("RestoreScoresButton");
  ASSERT_EQ(place_->gets.size(), 1u);
  ASSERT_EQ(place_->updates.size(), 1u);
  const Values before = Store();
  // Emptied here so that the word "late" can come only from the two replies below.
  Utilities::EmptyLog();

  OpenLauncher();  // the scene is left and entered again: a new launcher
  // The queued callbacks were made for the launcher that is now gone, and the place outlived it.
  // They must notice this and do nothing, neither writing to the old screens nor showing a failure
  // on the new ones.
  place_->FailGet(
      {services::Failure::Kind::Unreachable, "The backup place cannot be reached", "late"});
  place_->FailUpdate(
      {services::Failure::Kind::Unreachable, "The backup place cannot be reached", "late"});
  Frames(1);
  EXPECT_EQ(LogText().find("late"), std::string::npos) << LogText();
  EXPECT_EQ(launcher().currentScreen, "Main Menu");
  EXPECT_EQ(Text(launcher().SettingsBackupFailureText), "");
  EXPECT_EQ(Store(), before);
}

}  // namespace
