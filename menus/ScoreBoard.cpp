// The score board: its panels, the rebuild when it opens and the player's detail.
// Rows are clones of hidden templates, numbered in display order; each build
// removes the rows of the previous one first.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "art/CardArt.h"
#include "engine/Layout.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"
#include "menus/LandscapeColumns.h"
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"
#include "menus/SceneParts.h"
#include "platform/Culture.h"
#include "platform/PreferenceStore.h"
#include "scores/ScoreStore.h"

namespace {

// "D4": at least four digits, zero-padded.
std::string RowNumber(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", n);
  return buf;
}

void SetText(engine::Text* t, const std::string& s) {
  if (t != nullptr) t->setText(s);
}

engine::Text* TextOf(engine::Object* o) {
  return o != nullptr ? o->getComponent<engine::Text>() : nullptr;
}

// A new build is shown from its first row.
void ScrollToTop(const engine::Object* content) {
  engine::Object* view = content != nullptr ? content->parent() : nullptr;
  if (auto* scroll = view != nullptr ? view->getComponent<engine::ScrollView>() : nullptr)
    scroll->setOffset(0);
}

void RemoveRows(const engine::Object* anyObject, const char* tag) {
  if (anyObject == nullptr || anyObject->scene() == nullptr) return;
  for (engine::Object* row : anyObject->scene()->findWithTag(tag)) row->destroy();
}

// A clone of `rowTemplate` at the container's origin, shown, named and tagged
// after the template with its row number.
engine::Object* CloneRow(engine::Object* rowTemplate, engine::Object* container, const char* tag,
                         const std::string& number) {
  engine::Object* row = rowTemplate->clone(container);
  if (row == nullptr) return nullptr;
  row->setLocalPosition({0, 0, 0});
  row->setLocalRotation(engine::Quat{});
  row->setName(tag + number);
  row->setTag(tag);
  row->setActive(true);
  return row;
}

// The part at `path` below the row, renamed `name` + the row number.
engine::Object* Part(engine::Object* row, const char* path, const char* name,
                     const std::string& number) {
  engine::Object* part = row->find(path);
  if (part != nullptr) part->setName(name + number);
  return part;
}

// The part paths and names of one main-screen board (hosts or guests).
struct BoardRows {
  const char* tag;
  const char* playerType;  // handed to LoadScoreDetail
  const char* listKey;
  const char *buttonPath, *labelPath, *winsPath, *lossesPath, *lastWinPath;
  const char *buttonName, *labelName, *winsName, *lossesName, *lastWinName;
};

const BoardRows kHostRows{
    "HostObject", "Host",        "HostList",      "Host Name",  "Host Name/Host Name Text",
    "Host Wins",  "Host Losses", "Host Last Win", "HostButton", "HostName",
    "HostWins",   "HostLosses",  "HostLastWin"};
const BoardRows kGuestRows{
    "GuestObject", "Guest",        "GuestList",      "Guest Name",  "Guest Name/Guest Name Text",
    "Guest Wins",  "Guest Losses", "Guest Last Win", "GuestButton", "GuestName",
    "GuestWins",   "GuestLosses",  "GuestLastWin"};

// The records of one list key, most wins first; equal wins keep the list's order
// (the order in which the players were first recorded).
std::vector<ScoreRow> ReadPlayers(const char* listKey) {
  std::vector<ScoreRow> records;
  for (const std::string& player : Utilities::GetList(listKey)) {
    ScoreRow r;
    r.name = player;
    r.totalWins = Utilities::SumOfCounts(Utilities::GetScore(player), Utilities::GetIScore(player));
    r.totalLosses = Utilities::SumOfCounts(Utilities::GetLoss(player), Utilities::GetILoss(player));
    r.lastWin = Utilities::GetCombinedLastWin(player);
    records.push_back(std::move(r));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const ScoreRow& a, const ScoreRow& b) { return a.totalWins > b.totalWins; });
  return records;
}

void BuildBoard(Launcher& l, const BoardRows& rows, engine::Object* rowTemplate,
                engine::Object* container, const std::vector<ScoreRow>& records) {
  if (rowTemplate == nullptr || container == nullptr) return;
  int n = 0;
  for (const ScoreRow& r : records) {
    const std::string number = RowNumber(++n);
    engine::Object* row = CloneRow(rowTemplate, container, rows.tag, number);
    if (row == nullptr) return;
    // Found before any is renamed: the label's path runs through the button's name.
    engine::Object* button = row->find(rows.buttonPath);
    engine::Text* label = TextOf(row->find(rows.labelPath));
    engine::Text* wins = TextOf(Part(row, rows.winsPath, rows.winsName, number));
    engine::Text* losses = TextOf(Part(row, rows.lossesPath, rows.lossesName, number));
    engine::Text* lastWin = TextOf(Part(row, rows.lastWinPath, rows.lastWinName, number));
    if (label != nullptr) label->object().setName(rows.labelName + number);
    if (button != nullptr) button->setName(rows.buttonName + number);
    SetText(label, r.name);
    SetText(wins, std::to_string(r.totalWins));
    SetText(losses, std::to_string(r.totalLosses));
    SetText(lastWin, r.lastWin);
    auto* press = button != nullptr ? button->getComponent<engine::Button>() : nullptr;
    if (press == nullptr) continue;
    // The header shows what the row's fields hold when it is pressed.
    press->addListener([&l, type = rows.playerType, player = r.name, wins, losses, lastWin] {
      auto shown = [](engine::Text* t) { return t != nullptr ? t->text() : std::string(); };
      l.LoadScoreDetail(type, player, shown(wins), shown(losses), shown(lastWin));
    });
  }
}

// The pieces of a pairing text split at "~", empty pieces kept.
std::vector<std::string> SplitPairing(const std::string& pairing) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t tilde = pairing.find('~', start);
    pieces.push_back(pairing.substr(start, tilde - start));
    if (tilde == std::string::npos) break;
    start = tilde + 1;
  }
  return pieces;
}

}  // namespace

void Launcher::RebuildScoreBoard() {
  RemoveRows(HostContent, kHostRows.tag);
  RemoveRows(GuestContent, kGuestRows.tag);
  ScrollToTop(HostContent);
  ScrollToTop(GuestContent);

  hostList = ReadPlayers(kHostRows.listKey);
  BuildBoard(*this, kHostRows, HostObject, HostContent, hostList);

  guestList = ReadPlayers(kGuestRows.listKey);
  BuildBoard(*this, kGuestRows, GuestObject, GuestContent, guestList);

  // Empty lists alone read as if the board failed to load: say why they are empty.
  if (NoGamesText != nullptr)
    ObjectVisible(&NoGamesText->object(), hostList.empty() && guestList.empty());
}

void Launcher::LoadScoreDetail(const std::string& playerType, const std::string& playerName,
                               const std::string& playerWins, const std::string& playerLosses,
                               const std::string& playerLastWin) {
  currentScreen = "Score Detail";
  ObjectVisible(ScoresMainScreen, false);
  ObjectVisible(ScoresDetailScreen, true);

  SetText(SDPlayerType, playerType);
  SetText(SDPlayerName, playerName);
  SetText(SDPlayerWins, playerWins);
  SetText(SDPlayerLosses, playerLosses);
  SetText(SDPlayerLastWin, playerLastWin);

  RemoveRows(OpponentContent, "OpponentObject");
  ScrollToTop(OpponentContent);

  // Every game records both orders of its pairing, so the pairings that begin
  // with the player name every opponent met, whichever side each took. A pairing
  // in both lists gives a row from each, alike: both read the combined totals.
  auto& prefs = platform::prefs();
  const std::vector<std::string> pairings = Utilities::SplitList(
      prefs.getString("OfflineMatches") + "|" + prefs.getString("OnlineMatches"));
  opponentList.clear();
  for (const std::string& pairing : pairings) {
    std::vector<std::string> pieces = SplitPairing(pairing);
    if (pieces.size() < 2 || pieces[0] != playerName) continue;
    ScoreRow r;
    r.name = pieces[1];
    r.pairing = pairing;
    r.totalWins =
        Utilities::SumOfCounts(prefs.getInt("Score-" + pairing), prefs.getInt("IScore-" + pairing));
    r.totalLosses =
        Utilities::SumOfCounts(prefs.getInt("Loss-" + pairing), prefs.getInt("ILoss-" + pairing));
    r.lastWin = Utilities::GetCombinedLastWin(pairing);
    opponentList.push_back(std::move(r));
  }
  std::stable_sort(opponentList.begin(), opponentList.end(),
                   [](const ScoreRow& a, const ScoreRow& b) {
                     return platform::compareText(a.name, b.name) < 0;
                   });

  if (OpponentObject == nullptr || OpponentContent == nullptr) return;
  int n = 0;
  for (const ScoreRow& r : opponentList) {
    const std::string number = RowNumber(++n);
    engine::Object* row = CloneRow(OpponentObject, OpponentContent, "OpponentObject", number);
    if (row == nullptr) return;
    SetText(TextOf(Part(row, "OppName", "OppName", number)), r.name);
    SetText(TextOf(Part(row, "OppWins", "OppWins", number)), std::to_string(r.totalWins));
    SetText(TextOf(Part(row, "OppLosses", "OppLosses", number)), std::to_string(r.totalLosses));
    SetText(TextOf(Part(row, "OppLastWin", "OppLastWin", number)), r.lastWin);
    // The row read as a sentence: whose wins and losses it counts, against whom.
    SetText(TextOf(Part(row, "OppAgainst", "OppAgainst", number)),
            playerName + " against " + r.name);
    SetText(TextOf(Part(row, "OppRecord", "OppRecord", number)),
            "won " + std::to_string(r.totalWins) + ", lost " + std::to_string(r.totalLosses));
    if (engine::Object* caption = Part(row, "OppLastWinCaption", "OppLastWinCaption", number))
      caption->setActive(!r.lastWin.empty());
  }
}

namespace menus {
namespace {

using engine::Align;
using engine::Object;

constexpr float kRowWidth = 600, kRowHeight = 50;
// The columns of a row, left and right edges: name, wins, losses, last win. The last
// win is the widest, so that a date and time stays whole in its cell.
struct Column {
  float left, right;
  float centre() const { return (left + right) / 2; }
  float width() const { return right - left; }
};
constexpr Column kName{-296, -118}, kWins{-112, -44}, kLosses{-38, 30}, kLastWin{36, 296};
// The rows lie this far left of the middle, beside the scroll bar.
constexpr float kRowShift = -12, kBarWidth = 12;
// An opponent's row of the detail: what the player did against that opponent, in three
// lines.
constexpr float kOpponentRowHeight = 120;

void ColumnHeadings(Object* parent, const char* prefix, float y) {
  const std::string p = prefix;
  addLabel(parent, (p + "NameHeading").c_str(), kName.centre() + kRowShift, y, kName.width(), 32,
           kLeastFontSize, kCream, false, Align::Left)
      ->setText("Name");
  addLabel(parent, (p + "WinsHeading").c_str(), kWins.centre() + kRowShift, y, kWins.width(), 32,
           kLeastFontSize, kCream)
      ->setText("Won");
  addLabel(parent, (p + "LossesHeading").c_str(), kLosses.centre() + kRowShift, y, kLosses.width(),
           32, kLeastFontSize, kCream)
      ->setText("Lost");
  addLabel(parent, (p + "LastWinHeading").c_str(), kLastWin.centre() + kRowShift, y,
           kLastWin.width(), 32, kLeastFontSize, kCream)
      ->setText("Last Win");
}

// The scrolling area of one list; the rows go into the returned container, whose
// layout stacks them from the top.
Object* RowArea(Object* parent, const char* name, const char* contentName, float y, float h,
                float rowHeight = kRowHeight) {
  Object* area = addNode(parent, name, 0, y, kRowWidth + 2 * kBarWidth, h);
  auto& bg = area->addComponent<engine::Image>();
  bg.setSprite(art::solid());
  bg.setTint({8, 12, 18, 110});
  Object* content = addNode(area, contentName, kRowShift, 0, kRowWidth, 0);
  auto& layout = content->addComponent<engine::VerticalLayout>();
  layout.setSpacing(4);
  layout.setPadding(4, 4);
  auto& scroll = area->addComponent<engine::ScrollView>();
  scroll.setContent(content);
  scroll.setStep(rowHeight + 4);
  scroll.addScrollBar(kBarWidth);
  return content;
}

engine::Image* RowFace(Object* row) {
  auto& bg = row->addComponent<engine::Image>();
  bg.setSprite(art::solid());
  bg.setTint({255, 255, 255, 18});
  bg.setRaycastTarget(false);
  return &bg;
}

// Row templates take no room on a landscape panel.
void LeaveOutOfColumns(Object* panel, const Object* rowTemplate) {
  if (auto* columns = panel->getComponent<LandscapeColumns>()) columns->leaveOut(rowTemplate);
}

// A hidden row template of the main board: the name as a button with its label, the
// numbers and the last win.
Object* RowTemplate(Object* parent, const char* name, const char* namePath,
                    const char* nameTextName, const char* wins, const char* losses,
                    const char* lastWin) {
  using engine::TextFit;
  Object* row = addNode(parent, name, 0, 0, kRowWidth, kRowHeight);
  RowFace(row);
  Object* button = addNode(row, namePath, kName.centre(), 0, kName.width(), kRowHeight - 6);
  auto& face = button->addComponent<engine::Image>();
  face.setSprite(art::solid());
  face.setTint({255, 255, 255, 34});
  button->addComponent<engine::Button>();
  addLabel(button, nameTextName, 0, 0, kName.width() - 16, kRowHeight - 10, 28, kWhite, true,
           Align::Left)
      ->setFit(TextFit::Ellipsis);
  addLabel(row, wins, kWins.centre(), 0, kWins.width(), kRowHeight - 10, 28, kGold, true)
      ->setFit(TextFit::Shrink, kLeastFontSize);
  addLabel(row, losses, kLosses.centre(), 0, kLosses.width(), kRowHeight - 10, 28, kGold, true)
      ->setFit(TextFit::Shrink, kLeastFontSize);
  addLabel(row, lastWin, kLastWin.centre(), 0, kLastWin.width(), kRowHeight - 12, kLeastFontSize,
           kCream)
      ->setFit(TextFit::Shrink, kLeastFontSize);
  row->setActive(false);
  return row;
}

// A hidden opponent row of the detail, read as three lines: whose games it counts
// ("Ann against Easy Computer"), the player's wins and losses in them, and the last
// win. The name and the two counts are also kept apart, unseen, in the parts a row
// has.
Object* OpponentRowTemplate(Object* parent) {
  using engine::TextFit;
  Object* row = addNode(parent, "OpponentObject", 0, 0, kRowWidth, kOpponentRowHeight);
  RowFace(row);
  const float line = kOpponentRowHeight / 3, left = -kRowWidth / 2 + 12, width = kRowWidth - 24;
  addLabel(row, "OppAgainst", 0, line, width, 36, 28, kWhite, true, Align::Left)
      ->setFit(TextFit::Ellipsis);
  addLabel(row, "OppRecord", 0, 0, width, 34, kLeastFontSize, kGold, false, Align::Left)
      ->setFit(TextFit::Shrink, kLeastFontSize);
  constexpr float kCaptionWidth = 130;
  addLabel(row, "OppLastWinCaption", left + kCaptionWidth / 2, -line, kCaptionWidth, 34,
           kLeastFontSize, kCream, false, Align::Left)
      ->setText("last win");
  const float dateWidth = width - kCaptionWidth;
  addLabel(row, "OppLastWin", left + kCaptionWidth + dateWidth / 2, -line, dateWidth, 34,
           kLeastFontSize, kCream, false, Align::Left)
      ->setFit(TextFit::Shrink, kLeastFontSize);
  for (const char* part : {"OppName", "OppWins", "OppLosses"})
    addLabel(row, part, 0, 0, 0, 0, kLeastFontSize)->object().setActive(false);
  row->setActive(false);
  return row;
}

void BuildMainBoard(Launcher& l, Object* root) {
  Object* panel = ScreenPanel(root, "ScoresMainScreenObject", "Scores");
  l.ScoresMainScreenObject = panel;
  l.ScoresMainScreen = panel;

  addLabel(panel, "HostsCaption", 0, 478, 700, 30, 24, kGold, true)->setText("Hosts");
  ColumnHeadings(panel, "Host", 446);
  l.HostContent = RowArea(panel, "HostRows", "HostContent", 228, 420);
  l.HostObject = RowTemplate(panel, "HostObject", "Host Name", "Host Name Text", "Host Wins",
                             "Host Losses", "Host Last Win");

  addLabel(panel, "GuestsCaption", 0, -6, 700, 30, 24, kGold, true)->setText("Guests");
  ColumnHeadings(panel, "Guest", -38);
  l.GuestContent = RowArea(panel, "GuestRows", "GuestContent", -256, 420);
  l.GuestObject = RowTemplate(panel, "GuestObject", "Guest Name", "Guest Name Text", "Guest Wins",
                              "Guest Losses", "Guest Last Win");
  l.NoGamesText = addLabel(panel, "NoGamesText", 0, 228, 660, 40, 26, kCream);
  l.NoGamesText->setText("No games have been played yet");
  l.NoGamesText->object().setActive(false);
  for (Object* t : {l.HostObject, l.GuestObject}) LeaveOutOfColumns(panel, t);
  // A row's button opens the detail screen; the row adds the loading of its player.
  for (Object* t : {l.HostObject, l.GuestObject})
    t->getComponentInChildren<engine::Button>()->addListener([&l] { l.OnClickOpenScoreDetail(); });

  MakeButton(panel, "ScoresBackButton", "Back", 0, -520, 240, 62, 28,
             [&l] { l.DisplayScreen("Main Screen"); });
}

void BuildDetail(Launcher& l, Object* root) {
  Object* panel = ScreenPanel(root, "ScoresDetailScreenObject", "Player");
  l.ScoresDetailScreenObject = panel;
  l.ScoresDetailScreen = panel;

  l.SDPlayerType = addLabel(panel, "SDPlayerType", 0, 478, 300, 28, 22, kCream);
  l.SDPlayerName = addLabel(panel, "SDPlayerName", 0, 436, 700, 48, 38, kWhite, true);
  l.SDPlayerName->setFit(engine::TextFit::Shrink, 20);
  // Narrower than the rows, so that beside them on a landscape panel it stays clear.
  addLabel(panel, "SDWinsCaption", -190, 388, 150, 32, 20, kCream)->setText("Won");
  addLabel(panel, "SDLossesCaption", -20, 388, 150, 32, 20, kCream)->setText("Lost");
  addLabel(panel, "SDLastWinCaption", 160, 388, 250, 32, 20, kCream)->setText("Last Win");
  l.SDPlayerWins = addLabel(panel, "SDPlayerWins", -190, 352, 150, 40, 32, kGold, true);
  l.SDPlayerLosses = addLabel(panel, "SDPlayerLosses", -20, 352, 150, 40, 32, kGold, true);
  l.SDPlayerLastWin = addLabel(panel, "SDPlayerLastWin", 160, 352, 250, 36, 24, kCream);
  l.SDPlayerLastWin->setFit(engine::TextFit::Shrink, kLeastFontSize);

  addLabel(panel, "OpponentsCaption", 0, 296, 700, 34, 28, kGold, true)->setText("Opponents");
  l.OpponentContent =
      RowArea(panel, "OpponentRows", "OpponentContent", -96, 740, kOpponentRowHeight);
  l.OpponentObject = OpponentRowTemplate(panel);
  LeaveOutOfColumns(panel, l.OpponentObject);

  MakeButton(panel, "ScoresDetailBackButton", "Back", 0, -520, 240, 62, 28,
             [&l] { l.DisplayScreen("Scores Main Screen"); });
}

}  // namespace

void buildScoreBoardScreens(Launcher& launcher, engine::Object* root) {
  BuildMainBoard(launcher, root);
  BuildDetail(launcher, root);
}

}  // namespace menus
