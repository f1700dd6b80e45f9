#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/ScrollView.h"
#include "menus/ScreensFixture.h"
#include "scores/ScoreStore.h"

namespace {

// What one row shows: its name, then the name, wins, losses and last-win texts.
struct Row {
  std::string object, name, wins, losses, lastWin;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.object << " " << r.name << " " << r.wins << "/" << r.losses << " '"
            << r.lastWin << "'}";
}

class ScoreBoard : public ScreensFixture {
 protected:
  static std::string Number(int n) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", n);
    return number;
  }
  void Win(const std::string& host, const std::string& guest, const std::string& winner,
           int times = 1) {
    for (int i = 0; i < times; ++i) Utilities::OfflineGameResults(host, guest, winner);
  }
  // Opens the board and runs the frame that builds it.
  void OpenBoard() {
    launcher().DisplayScreen("Scores Main Screen");
    Frames(1);
  }
  // The rows of a board ("Host", "Guest") as shown, checking their parts' names.
  std::vector<Row> BoardRows(const std::string& side) {
    std::vector<Row> rows;
    engine::Object* content = side == "Host" ? launcher().HostContent : launcher().GuestContent;
    int n = 0;
    for (engine::Object* row : Rows(content)) {
      const std::string number = Number(++n);
      EXPECT_EQ(row->tag(), side + "Object");
      EXPECT_NE(row->find(side + "Button" + number), nullptr);
      rows.push_back(
          {row->name(), text(row->find(side + "Button" + number + "/" + side + "Name" + number)),
           text(row->find(side + "Wins" + number)), text(row->find(side + "Losses" + number)),
           text(row->find(side + "LastWin" + number))});
    }
    return rows;
  }
  std::vector<Row> OpponentRows() {
    std::vector<Row> rows;
    int n = 0;
    for (engine::Object* row : Rows(launcher().OpponentContent)) {
      const std::string number = Number(++n);
      EXPECT_EQ(row->tag(), "OpponentObject");
      rows.push_back({row->name(), text(row->find("OppName" + number)),
                      text(row->find("OppWins" + number)), text(row->find("OppLosses" + number)),
                      text(row->find("OppLastWin" + number))});
    }
    return rows;
  }
  // Presses the name button of a row, as the mouse does.
  void PressRow(const std::string& side, int n) {
    const std::string number = Number(n);
    engine::Object* row = obj(side + "Object" + number);
    ASSERT_NE(row, nullptr);
    engine::Object* button = row->find(side + "Button" + number);
    ASSERT_NE(button, nullptr);
    engine::Object* hit = engine_->deliverClick(button->worldCenter());
    ASSERT_EQ(hit, button);
    Frames(1);
  }
  static std::string Display(const std::string& stamp) {
    return Utilities::DisplayTimeStamp(stamp);
  }
};

TEST_F(ScoreBoard, NothingRecordedGivesEmptyBoardsAndDetail) {
  OpenLauncher();
  OpenBoard();
  EXPECT_TRUE(BoardRows("Host").empty());
  EXPECT_TRUE(BoardRows("Guest").empty());
  launcher().LoadScoreDetail("Host", "Ann", "0", "0", "");
  EXPECT_TRUE(OpponentRows().empty());
  EXPECT_EQ(text("SDPlayerName"), "Ann");
}

// A board without a game says so; the first game recorded takes the line away.
TEST_F(ScoreBoard, AnEmptyBoardSaysNoGameWasPlayed) {
  OpenLauncher();
  OpenBoard();
  ASSERT_NE(obj("NoGamesText"), nullptr);
  EXPECT_TRUE(obj("NoGamesText")->visible());
  EXPECT_EQ(text("NoGamesText"), "No games have been played yet");
  Win("Ann", "Bob", "Ann");
  launcher().DisplayScreen("Main Screen");
  OpenBoard();
  EXPECT_EQ(BoardRows("Host").size(), 1u);
  EXPECT_FALSE(obj("NoGamesText")->visible());
}

TEST_F(ScoreBoard, MostWinsFirstTiesInTheOrderFirstRecordedOnlineCountersAdded) {
  // Hosts first recorded in the order Ann, Bea, Cid, Abe.
  Win("Ann", "Hard Computer", "Ann", 3);
  Win("Bea", "Easy Computer", "Bea", 5);
  Win("Cid", "Easy Computer", "Easy Computer", 2);
  Win("Abe", "Ann", "Abe", 3);
  // Online results brought in by a restore count as well.
  prefs().setInt("IScore-Cid", 4);
  prefs().setInt("ILoss-Cid", 1);
  prefs().setString("LastWin-Bea", "202601011200");
  prefs().setString("ILastWin-Bea", "202512312359");
  prefs().setString("ILastWin-Cid", "202602030405");
  const std::string annWin = prefs().getString("LastWin-Ann");
  const std::string abeWin = prefs().getString("LastWin-Abe");
  OpenLauncher();
  OpenBoard();

  // Cid: 0 + 4 wins, 2 + 1 losses. Ann and Abe tie and keep the host list's order;
  // Ann lost three games as Abe's guest.
  const std::vector<Row> expectedHosts = {
      {"HostObject0001", "Bea", "5", "0", "01/01/2026 12:00"},
      {"HostObject0002", "Cid", "4", "3", "02/03/2026 04:05"},
      {"HostObject0003", "Ann", "3", "3", Display(annWin)},
      {"HostObject0004", "Abe", "3", "0", Display(abeWin)},
  };
  EXPECT_EQ(BoardRows("Host"), expectedHosts);

  // Guests, first recorded as Hard Computer, Easy Computer, Ann. A name's totals
  // count all its games, as host and as guest.
  const std::vector<Row> guests = BoardRows("Guest");
  ASSERT_EQ(guests.size(), 3u);
  EXPECT_EQ(guests[0], (Row{"GuestObject0001", "Ann", "3", "3", Display(annWin)}));
  EXPECT_EQ(guests[1], (Row{"GuestObject0002", "Easy Computer", "2", "5", guests[1].lastWin}));
  EXPECT_EQ(guests[2], (Row{"GuestObject0003", "Hard Computer", "0", "3", ""}));
  EXPECT_EQ(launcher().hostList.size(), 4u);
  EXPECT_EQ(launcher().guestList.size(), 3u);

  // Opening again leaves one set of rows, numbered from 1 again.
  launcher().DisplayScreen("Main Screen");
  OpenBoard();
  EXPECT_EQ(BoardRows("Host"), expectedHosts);
  EXPECT_EQ(BoardRows("Guest").size(), 3u);
  // The templates stay, hidden, and are no rows.
  EXPECT_FALSE(launcher().HostObject->destroyed());
  EXPECT_FALSE(launcher().HostObject->visible());
}

// Offline and online counts add up without wrapping round, whatever a restored file
// holds: the largest total stays the largest.
TEST_F(ScoreBoard, TotalsStayInTheirRangeAtItsEnds) {
  Win("Ann", "Bob", "Ann");
  Win("Max", "Bob", "Bob");
  prefs().setInt("Score-Max", std::numeric_limits<std::int32_t>::max());
  prefs().setInt("IScore-Max", 1);
  prefs().setInt("Loss-Ann", std::numeric_limits<std::int32_t>::min());
  prefs().setInt("ILoss-Ann", -1);
  OpenLauncher();
  OpenBoard();
  const std::vector<Row> hosts = BoardRows("Host");
  ASSERT_EQ(hosts.size(), 2u);
  EXPECT_EQ(hosts[0].name, "Max");
  EXPECT_EQ(hosts[0].wins, "2147483647");
  EXPECT_EQ(hosts[1].losses, "-2147483648");
}

TEST_F(ScoreBoard, ALongListScrollsAndEachOpeningShowsItsFirstRows) {
  for (int i = 0; i < 20; ++i) Win("Host " + std::to_string(i), "Bob", "Bob");
  OpenLauncher();
  OpenBoard();
  auto* scroll = launcher().HostContent->parent()->getComponent<engine::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  scroll->setOffset(200);
  ASSERT_EQ(scroll->offset(), 200);
  launcher().DisplayScreen("Main Screen");
  OpenBoard();
  EXPECT_EQ(scroll->offset(), 0);
}

TEST_F(ScoreBoard, ResultsRecordedWhileOpenShowAtTheNextOpening) {
  Win("Ann", "Bob", "Ann");
  OpenLauncher();
  OpenBoard();
  Win("Cy", "Bob", "Cy", 2);
  Frames(2);
  EXPECT_EQ(BoardRows("Host").size(), 1u);
  launcher().DisplayScreen("Main Screen");
  OpenBoard();
  const std::vector<Row> hosts = BoardRows("Host");
  ASSERT_EQ(hosts.size(), 2u);
  EXPECT_EQ(hosts[0].name, "Cy");
}

TEST_F(ScoreBoard, ARowOpensThePlayersDetailWithOneRowPerOpponentInTheCulturesOrder) {
  // Ann meets opponents whose names sort differently by character codes.
  Win("Ann", "Zoë", "Ann", 2);
  Win("Ann", "zara", "zara");
  Win("Émile", "Ann", "Ann");  // Ann as the guest: still her opponent
  Win("Ann", "Zoe", "Zoe");
  Win("Ann", "Adam", "Ann");
  Win("Bob", "Cy", "Bob");  // no pairing of Ann's
  // Online results against Zoe add to the offline ones.
  prefs().setInt("IScore-Ann~Zoe", 2);
  prefs().setInt("ILoss-Ann~Zoe", 1);
  OpenLauncher();
  OpenBoard();
  Launcher& l = launcher();

  const std::vector<Row> hosts = BoardRows("Host");
  ASSERT_EQ(hosts[0].name, "Ann");
  PressRow("Host", 1);
  EXPECT_EQ(l.currentScreen, "Score Detail");
  EXPECT_TRUE(l.ScoresDetailScreenObject->visible());
  EXPECT_FALSE(l.ScoresMainScreenObject->visible());
  EXPECT_EQ(text("SDPlayerType"), "Host");
  EXPECT_EQ(text("SDPlayerName"), "Ann");
  EXPECT_EQ(text("SDPlayerWins"), hosts[0].wins);
  EXPECT_EQ(text("SDPlayerLosses"), hosts[0].losses);
  EXPECT_EQ(text("SDPlayerLastWin"), hosts[0].lastWin);

  auto lastWin = [&](const std::string& pairing) { return Utilities::GetCombinedLastWin(pairing); };
  const std::vector<Row> expected = {
      {"OpponentObject0001", "Adam", "1", "0", lastWin("Ann~Adam")},
      {"OpponentObject0002", "Émile", "1", "0", lastWin("Ann~Émile")},
      {"OpponentObject0003", "zara", "0", "1", ""},
      {"OpponentObject0004", "Zoe", "2", "2", ""},
      {"OpponentObject0005", "Zoë", "2", "0", lastWin("Ann~Zoë")},
  };
  EXPECT_EQ(OpponentRows(), expected);
  EXPECT_EQ(l.opponentList.size(), 5u);
  EXPECT_EQ(l.opponentList[3].pairing, "Ann~Zoe");

  // A guest's row opens the guest's detail; opening it again rebuilds the rows.
  l.DisplayScreen("Scores Main Screen");
  Frames(1);
  const std::vector<Row> guests = BoardRows("Guest");
  int annAsGuest = 0;
  for (std::size_t i = 0; i < guests.size(); ++i)
    if (guests[i].name == "Ann") annAsGuest = static_cast<int>(i) + 1;
  ASSERT_NE(annAsGuest, 0);
  PressRow("Guest", annAsGuest);
  EXPECT_EQ(text("SDPlayerType"), "Guest");
  EXPECT_EQ(OpponentRows(), expected);
}

TEST_F(ScoreBoard, DetailReadsEveryPairingTextAsStored) {
  Win("Ann", "Bob", "Ann");
  // A pairing in both lists gives two rows; texts without "~" are ignored; an
  // empty opponent piece is still a pairing.
  prefs().setString("OnlineMatches", "Ann~Bob|Ann|Bob~Ann||Ann~");
  prefs().setInt("IScore-Ann~Bob", 1);
  OpenLauncher();
  launcher().LoadScoreDetail("Host", "Ann", "x", "y", "z");
  const std::vector<Row> rows = OpponentRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "");
  EXPECT_EQ(rows[1].name, "Bob");
  EXPECT_EQ(rows[1].wins, "2");
  EXPECT_EQ(rows[2], (Row{"OpponentObject0003", "Bob", "2", "0", rows[1].lastWin}));
  // The header shows what it was handed.
  EXPECT_EQ(text("SDPlayerWins"), "x");
  EXPECT_EQ(text("SDPlayerLastWin"), "z");
  // A second detail leaves only its own rows.
  launcher().LoadScoreDetail("Guest", "Bob", "", "", "");
  Frames(1);
  ASSERT_EQ(OpponentRows().size(), 2u);
  EXPECT_EQ(OpponentRows()[0].name, "Ann");
}

// Offline and online games of one pairing read the same combined totals, so the
// detail lists that opponent once from each list, alike; nothing counts twice.
TEST_F(ScoreBoard, APairingInBothMatchListsGivesTwoAlikeRowsOfTheCombinedTotals) {
  Utilities::OfflineGameResults("Ann", "Bob", "Ann");
  Utilities::OnlineGameResults("Ann", "Bob", "Bob");  // online keys, as a restore brings
  OpenLauncher();
  OpenBoard();
  const std::vector<Row> hosts = BoardRows("Host");
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_EQ(hosts[0].wins, "1");
  EXPECT_EQ(hosts[0].losses, "1");
  PressRow("Host", 1);
  const std::string lastWin = Utilities::GetCombinedLastWin("Ann~Bob");
  EXPECT_FALSE(lastWin.empty());
  EXPECT_EQ(OpponentRows(), (std::vector<Row>{{"OpponentObject0001", "Bob", "1", "1", lastWin},
                                              {"OpponentObject0002", "Bob", "1", "1", lastWin}}));
}

// Each opponent row says whose games it counts and what that player did in them.
TEST_F(ScoreBoard, AnOpponentRowSaysWhoseWinsAndLossesItCounts) {
  Win("Ann", "Easy Computer", "Ann");
  Win("Ann", "Bob", "Bob", 2);
  OpenLauncher();
  struct Case {
    const char* player;
    std::vector<std::string> against, record;
    std::vector<bool> lastWinShown;
  };
  const Case cases[] = {
      {"Ann",
       {"Ann against Bob", "Ann against Easy Computer"},
       {"won 0, lost 2", "won 1, lost 0"},
       {false, true}},
      {"Bob", {"Bob against Ann"}, {"won 2, lost 0"}, {true}},
      {"Easy Computer", {"Easy Computer against Ann"}, {"won 0, lost 1"}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    launcher().LoadScoreDetail("Host", c.player, "", "", "");
    std::vector<std::string> against, record;
    std::vector<bool> shown;
    int n = 0;
    for (engine::Object* row : Rows(launcher().OpponentContent)) {
      const std::string number = Number(++n);
      against.push_back(text(row->find("OppAgainst" + number)));
      record.push_back(text(row->find("OppRecord" + number)));
      engine::Object* caption = row->find("OppLastWinCaption" + number);
      shown.push_back(caption != nullptr && caption->activeSelf());
    }
    EXPECT_EQ(against, c.against);
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(shown, c.lastWinShown);
  }
}

// A list longer than its area has a scroll bar whose thumb follows the offset; a short
// one has none.
TEST_F(ScoreBoard, AListThatScrollsHasAScrollBar) {
  Win("Ann", "Bob", "Ann");
  for (int i = 0; i < 20; ++i) Win("Host " + std::to_string(i), "Bob", "Bob");
  OpenLauncher();
  OpenBoard();
  engine_->flushLayout();
  auto* hosts = launcher().HostContent->parent()->getComponent<engine::ScrollView>();
  auto* guests = launcher().GuestContent->parent()->getComponent<engine::ScrollView>();
  ASSERT_NE(hosts->scrollBar(), nullptr);
  ASSERT_NE(guests->scrollBar(), nullptr);
  EXPECT_TRUE(hosts->scrollBar()->visible());
  EXPECT_FALSE(guests->scrollBar()->visible());  // Bob alone fits

  engine::Object* thumb = hosts->scrollThumb();
  const float view = hosts->object().size().y, length = thumb->size().y;
  EXPECT_LT(length, view);
  EXPECT_GT(length, 0);
  auto thumbTop = [&] { return thumb->localPosition().y + thumb->size().y / 2; };
  EXPECT_FLOAT_EQ(thumbTop(), view / 2);  // at the top while the first rows show
  hosts->setOffset(hosts->maxOffset() / 2);
  EXPECT_NEAR(thumbTop(), view / 2 - (view - length) / 2, 0.01);
  hosts->setOffset(hosts->maxOffset());
  EXPECT_NEAR(thumb->localPosition().y - thumb->size().y / 2, -view / 2, 0.01);  // at the end
}

}  // namespace
