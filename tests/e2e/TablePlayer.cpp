#include "e2e/TablePlayer.h"

#include <cstdio>

namespace e2e {

namespace {

int number(const engine::JsonValue& object, const char* key) {
  const engine::JsonValue* v = object.get(key);
  return v != nullptr ? static_cast<int>(v->asNumber()) : -1;
}

int element(const engine::JsonValue& object, const char* key, int i) {
  const engine::JsonValue* array = object.get(key);
  const engine::JsonValue* v = array != nullptr ? array->at(static_cast<std::size_t>(i)) : nullptr;
  return v != nullptr ? static_cast<int>(v->asNumber()) : 0;
}

std::string cardPath(int k) {
  char path[24];
  std::snprintf(path, sizeof path, "Cards/Card%02d", k);
  return path;
}

}  // namespace

bool TablePlayer::ask(const std::string& command, engine::JsonValue* answer) {
  auto a = client_.ask(command);
  if (!a) {
    error_ = client_.lastError();
    return false;
  }
  if (!isOk(*a)) {
    error_ = "'" + command + "' answered " + client_.lastLine();
    return false;
  }
  if (answer != nullptr) *answer = *a;
  return true;
}

bool TablePlayer::tap(const std::string& path) {
  engine::JsonValue a;
  if (!ask("tap " + path, &a)) return false;
  if (field(a, "hit") != path) {
    error_ = "tap " + path + " hit " + field(a, "hit") + " in " + view_.step;
    return false;
  }
  ++taps_;
  return true;
}

int TablePlayer::chooseSlot(const engine::JsonValue& s) {
  const int active = number(s, "currentCardInActiveSlot");
  if (active <= 0) return 0;
  const int card = element(s, "myDeck", active);
  const int face = (card - 1) % 13 + 1;
  const int wild = number(s, "selectedWildCard");
  const int slots = 10 - number(s, "player1Score");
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
  engine::JsonValue a;
  if (!ask("scene", &a)) return false;
  view_ = TableView{};
  view_.scene = number(a, "scene");
  if (view_.scene == 2) {
    if (!ask("state", &a)) return false;
    const engine::JsonValue& s = *a.get("state");
    view_.step = field(s, "currentStep");
    view_.player1Score = number(s, "player1Score");
    view_.player2Score = number(s, "player2Score");
    view_.controllingPlayer = number(s, "controllingPlayer");
    view_.started = field(s, "readyForUpdate") == "true";
    const bool ready = field(s, "readyForCardClick") == "true";
    if (view_.controllingPlayer == 1) {
      if (view_.step == "Step02StartGame") return tap("ActionButtonObject");
      if (view_.step == "Step08DrawACard" && ready)
        return tap(cardPath(number(s, "lastCardDrawnFromStack") + 1));
      if (view_.step == "Step12PlayOrDiscardACard" && ready) {
        const int slot = chooseSlot(s);
        return tap(slot > 0 ? cardPath(element(s, "HostCard", slot)) : "ActionButtonObject");
      }
    }
  }
  const bool leaving = view_.step == "Step99LeaveTheGame" || view_.step == "Step98LeaveTheRoom";
  return ask("frames " + std::to_string(leaving ? 1 : framesPerLook_));
}

}  // namespace e2e
