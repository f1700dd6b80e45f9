/*
 * Drives a running game by text commands: it opens the table from whatever scene is showing, then
 * plays player 1's side one look at a time. Requests go through the client and count as done when
 * the answer is ok; otherwise the error text is set and false comes back. openTable comes first,
 * storing missing names and pressing Play. After that each step call reads the scene and state
 * afresh and either makes one tap or lets frames pass, so a caller repeats it to play on.
 */
#include "e2e/TablePlayer.h"

#include <cstdio>
#include <optional>

namespace e2e {

namespace {

// A whole number of an answer or state, -1 when it is missing.
int whole(const engine::Json& object, const char* key) {
  return static_cast<int>(number(object, key, -1));
}

// Element i of an array of numbers, 0 when missing.
int element(const engine::Json& object, const char* key, int i) {
  // A missing key, a value that is no array, an index past the end and an element that is no
  // number all give 0. A negative i becomes a huge index in the cast and fails the bounds check
  // too.
  if (!object.contains(key) || !object[key].is_array()) return 0;
  const engine::Json& array = object[key];
  const auto k = static_cast<std::size_t>(i);
  return k < array.size() && array[k].is_number() ? array[k].get<int>() : 0;
}

// The number is padded to two digits: 7 gives "Cards/Card07".
std::string cardPath(int k) {
  char path[24];
  std::snprintf(path, sizeof path, "Cards/Card%02d", k);
  return path;
}

}  // namespace

namespace {

// The answer to command when it is ok; nullopt with error set otherwise.
std::optional<engine::Json> askOk(GameClient& client, const std::string& command,
                                  std::string& error) {
  // No answer at all and an answer that is not ok are reported differently: the first with the
  // client's error, the second with the line received.
  auto a = client.ask(command);
  if (!a) {
    error = command + ": " + client.lastError();
    return std::nullopt;
  }
  if (!isOk(*a)) {
    error = "'" + command + "' answered " + client.lastLine();
    return std::nullopt;
  }
  return a;
}

// The active scene's number, -1 when the answer is missing.
int sceneNumber(GameClient& client, std::string& error) {
  auto a = askOk(client, "scene", error);
  return a ? whole(*a, "scene") : -1;
}

// The stored text under key, "" when absent.
std::string storedText(GameClient& client, const std::string& key, std::string& error) {
  auto a = askOk(client, "pref get " + key, error);
  return a && field(*a, "exists") == "true" ? field(*a, "value") : "";
}

// An empty string counts as blank, so an absent name and one of spaces are treated alike.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

bool tapHits(GameClient& client, const std::string& path, std::string& error) {
  auto a = askOk(client, "tap " + path, error);
  if (!a) return false;
  // A tap can be answered ok and still land on another object, such as one lying over the target,
  // so the path that was hit is compared.
  if (field(*a, "hit") != path) {
    error = "tap " + path + " hit " + field(*a, "hit");
    return false;
  }
  return true;
}

}  // namespace

bool openTable(GameClient& client, std::string& error) {
  int scene = sceneNumber(client, error);
  if (scene == 2) return true;
  // Names go into the store before the launcher reads them as it starts.
  const bool passAndPlay = storedText(client, "LocalPlayType", error) == "PassAndPlay";
  const std::string level = storedText(client, "ComputerDifficulty", error);
  bool stored = false;
  if (blank(storedText(client, "PlayerName", error))) {
    if (!askOk(client, "pref set PlayerName text Player", error)) return false;
    stored = true;
  }
  if (passAndPlay && blank(storedText(client, "GuestName", error))) {
    if (!askOk(client, "pref set GuestName text Guest", error)) return false;
    stored = true;
  }
  if (scene == 0 && !askOk(client, "key Space", error)) return false;
  // A launcher already open has started without the new names, so it is loaded again; when nothing
  // was stored it stays as it is.
  if (scene == 1 && stored && !askOk(client, "load 1", error)) return false;
  for (int i = 0; i < 10 && scene != 1 && scene != 2; ++i) {
    if (!askOk(client, "frames 1", error)) return false;
    scene = sceneNumber(client, error);
  }
  if (scene == 2) return true;
  if (scene != 1) {
    // An error left by a failed request says more than the scene number, so it is kept.
    if (error.empty())
      error = "neither the launcher nor the table opened: scene " + std::to_string(scene);
    return false;
  }
  // One frame for the launcher's start-up and its first refresh.
  auto ready = askOk(client, "until readyToUpdate true 5", error);
  if (!ready || !askOk(client, "frames 1", error)) return false;
  const std::string choice = passAndPlay         ? "PassNPlayButton"
                             : level == "Medium" ? "ComputerMediumButton"
                             : level == "Hard"   ? "ComputerHardButton"
                                                 : "ComputerEasyButton";
  if (!tapHits(client, "MainScreenObject/" + choice, error)) return false;
  if (!tapHits(client, "MainScreenObject/PlayGameButtonObject", error)) return false;
  // The scene is read before a frame is run, so a table that is already open costs no frame.
  for (int i = 0; i < 10; ++i) {
    if (sceneNumber(client, error) == 2) return true;
    if (!askOk(client, "frames 1", error)) return false;
  }
  error = "Play did not open the table";
  return false;
}

bool TablePlayer::ask(const std::string& command, engine::Json* answer) {
  auto a = client_.ask(command);
  if (!a) {
    error_ = client_.lastError();
    return false;
  }
  if (!isOk(*a)) {
    error_ = "'" + command + "' answered " + client_.lastLine();
    return false;
  }
  // The caller's answer is written on success alone, and null means it is not wanted.
  if (answer != nullptr) *answer = *a;
  return true;
}

bool TablePlayer::tap(const std::string& path) {
  engine::Json a;
  if (!ask("tap " + path, &a)) return false;
  if (field(a, "hit") != path) {
    error_ = "tap " + path + " hit " + field(a, "hit") + " in " + view_.step;
    return false;
  }
  ++taps_;
  return true;
}

// Returns the slot of player 1 that the active card should go to, or 0 when there is none and the
// card is to be discarded.
int TablePlayer::chooseSlot(const engine::Json& s) {
  const int active = whole(s, "currentCardInActiveSlot");
  if (active <= 0) return 0;
  const int card = element(s, "myDeck", active);
  // Cards count from 1 in runs of 13, so card 17 gives (17 - 1) % 13 + 1 = 4.
  const int face = (card - 1) % 13 + 1;
  const int wild = whole(s, "selectedWildCard");
  // Each point of score takes one slot away: a score of 3 leaves slots 1 to 7. A missing score
  // reads as -1 and would give 11, which the test against 10 below makes up for.
  const int slots = 10 - whole(s, "player1Score");
  if (face == wild) {
    // A wild card goes to the first slot that has not yet received a fitting card.
    for (int slot = 1; slot <= slots; ++slot)
      if (element(s, "HostCardFaceValue", slot) == 0) return slot;
    return 0;
  }
  // A number goes to its own slot unless that slot already shows it.
  if (face > slots || face > 10) return 0;
  return element(s, "HostCardFaceValue", face) != face ? face : 0;
}

bool TablePlayer::step() {
  engine::Json a;
  if (!ask("scene", &a)) return false;
  // Cleared so that outside the table no step or score of an earlier look remains.
  view_ = TableView{};
  view_.scene = whole(a, "scene");
  if (view_.scene == 2) {
    if (!ask("state", &a)) return false;
    const engine::Json& s = a["state"];
    view_.step = field(s, "currentStep");
    view_.player1Score = whole(s, "player1Score");
    view_.player2Score = whole(s, "player2Score");
    view_.controllingPlayer = whole(s, "controllingPlayer");
    view_.started = field(s, "readyForUpdate") == "true";
    const bool ready = field(s, "readyForCardClick") == "true";
    if (view_.controllingPlayer == 1) {
      if (view_.step == "Step02StartGame") return tap("ActionButtonObject");
      // The next card to draw follows the last one drawn: 11 leads to Cards/Card12.
      if (view_.step == "Step08DrawACard" && ready)
        return tap(cardPath(whole(s, "lastCardDrawnFromStack") + 1));
      if (view_.step == "Step12PlayOrDiscardACard" && ready) {
        const int slot = chooseSlot(s);
        return tap(slot > 0 ? cardPath(element(s, "HostCard", slot)) : "ActionButtonObject");
      }
    }
  }
  // While the game is being left, frames pass singly, so that the next look comes before much has
  // changed.
  const bool leaving = view_.step == "Step99LeaveTheGame" || view_.step == "Step98LeaveTheRoom";
  return ask("frames " + std::to_string(leaving ? 1 : framesPerLook_));
}

}  // namespace e2e
