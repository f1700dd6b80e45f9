/*
 * Switches the table between its portrait and landscape arrangements while a game goes on. awake
 * records the portrait layout before anything is moved, and apply then either places everything
 * for landscape or restores that record. It also hands the pile positions to PassPlay, in board
 * coordinates, which the card views share in both arrangements. After a later switch the cards on
 * the piles are moved to the new positions, and update repeats this for a while to catch cards
 * still in flight. Cards in slots need no such step, as their whole group is moved and scaled.
 */
#include "table/TableArrangement.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

namespace table {
namespace {

using engine::Arrangement;
using engine::Object;

// Landscape: the rows' board (390.5 to -170.5 high, 644 wide) drawn 1.12 times as
// large fills the left 721 units of the 720 high canvas between the status line and
// the hint line; on a 1920 x 1080 window a slot card is 272 pixels tall.
constexpr BoardFrame kLandscapeFrame{1.12f, {-260, -120}};
// The right column, beside the rows: its centre and width.
constexpr float kColumnX = 375, kColumnWidth = 510;
// The left one, under and over the rows.
constexpr float kRowsX = -260, kRowsWidth = 721;

void setPlace(Object* o, float x, float y, float w = 0, float h = 0) {
  // A missing object is skipped. The size changes only when both w and h are above 0, so a call
  // without them keeps the present size; z becomes 0.
  if (o == nullptr) return;
  o->setLocalPosition({x, y, 0});
  if (w > 0 && h > 0) o->setSize({w, h});
}

}  // namespace

BoardFrame boardFrame(Arrangement arrangement) {
  return arrangement == Arrangement::Landscape ? kLandscapeFrame : BoardFrame{};
}

// The places are in board coordinates, before the frame's scale and offset. In landscape the
// active pile at (567, 143) lands at 567 * 1.12 - 260 = 375.04 and 143 * 1.12 - 120 = 40.16 on the
// canvas, the middle of the right column.
PilePlaces pilePlaces(Arrangement arrangement) {
  if (arrangement == Arrangement::Landscape) {
    // Across the right column, 130 apart as in portrait, level with the top of the
    // rows' second line.
    return {{437, 143}, {567, 143}, {697, 143}};
  }
  return {{-30, -400}, {100, -400}, {230, -400}};
}

void TableArrangement::save(Object* o) {
  // The record keeps a plain pointer, so the object must live as long as this component may
  // restore it.
  if (o != nullptr) portrait_.push_back({o, o->localPosition(), o->size(), o->localScale()});
}

// Saving has to come before apply, which may move everything at once. table_ must be set by then,
// because apply uses it unchecked. An object that placeLandscape moves but this list omits would
// keep its landscape place after a return to portrait.
void TableArrangement::awake() {
  Object& root = object();
  // Everything placeLandscape moves, as the builder left it.
  for (const char* name : {"GameFieldImage",   "HostBox",         "GuestBox",
                           "ComputerPlayText", "StatusText",      "DebugText",
                           "SlotMarkers",      "SlotNumbers",     "Cards",
                           "DrawImage",        "ActiveImage",     "DiscardImage",
                           "DrawCaption",      "ActiveCaption",   "DiscardCaption",
                           "WildCardCaption",  "WildCard1",       "WildCard2",
                           "WildCard3",        "WildCard4",       "ActionButtonObject",
                           "LeaveButton",      "MessageText",     "WinHandScreen",
                           "WinGameScreen",    "LeaveGameScreen", "ExitingTheGameScreen",
                           "ErrorScreen",      "UnsavedNotice"})
    save(root.find(name));
  save(root.find("UnsavedNotice/Line"));
  save(root.find("UnsavedNotice/Line/LineText"));
  for (const char* box : {"HostBox", "GuestBox"}) {
    Object* b = root.find(box);
    if (b == nullptr) continue;
    // placeLandscape places every child of the boxes, whatever its name, so all of them are saved.
    for (std::size_t i = 0; i < b->childCount(); ++i) save(b->child(i));
  }
  apply(engine::Engine::canvas().arrangement);
}

void TableArrangement::onCanvasChanged() {
  const Arrangement next = engine::Engine::canvas().arrangement;
  // A change of size within the same arrangement needs nothing; only a switch between the two goes
  // on.
  if (next == arrangement_) return;
  // apply comes first because putCardsOnPiles reads the pile positions it sets.
  apply(next);
  putCardsOnPiles();
  // The longest flight to a pile lasts about 1.1 s of game time.
  if (const engine::Engine* e = engine::Engine::instanceOrNull()) settleUntil_ = e->gameTime() + 3;
}

void TableArrangement::update() {
  const engine::Engine* e = engine::Engine::instanceOrNull();
  // A negative time means that no settling is under way.
  if (e == nullptr || settleUntil_ < 0) return;
  if (e->gameTime() > settleUntil_) {
    settleUntil_ = -1;
    return;
  }
  putCardsOnPiles();
}

void TableArrangement::apply(Arrangement arrangement) {
  arrangement_ = arrangement;
  if (arrangement == Arrangement::Landscape)
    placeLandscape();
  else
    restorePortrait();
  const PilePlaces piles = pilePlaces(arrangement);
  PassPlay& pp = *table_;
  // Written in both arrangements, so that code reading these fields finds the piles where they are
  // now drawn.
  pp.drawPositionX = piles.draw.x;
  pp.drawPositionY = piles.draw.y;
  pp.activePositionX = piles.active.x;
  pp.activePositionY = piles.active.y;
  pp.discardPositionX = piles.discard.x;
  pp.discardPositionY = piles.discard.y;
}

void TableArrangement::restorePortrait() {
  // Position, size and scale all come back, but not whether an object is active: a panel that is
  // open stays open.
  for (const Saved& s : portrait_) {
    s.object->setLocalPosition(s.position);
    s.object->setSize(s.size);
    s.object->setLocalScale(s.scale);
  }
}

void TableArrangement::placeLandscape() {
  Object& root = object();
  const engine::Canvas canvas = engine::kLandscapeCanvas;
  const BoardFrame frame = kLandscapeFrame;
  setPlace(root.find("GameFieldImage"), 0, 0, canvas.width, canvas.height);

  // The two boxes side by side at the column's top, each 250 wide.
  const float boxW = 250, boxH = 140, boxY = canvas.height / 2 - 8 - boxH / 2;
  // The centres are 375 - 130 = 245 and 375 + 130 = 505. With a gap of 10 between them the boxes
  // fill the column's 510 units, from 120 to 630.
  const float boxX[] = {kColumnX - (boxW + 10) / 2, kColumnX + (boxW + 10) / 2};
  const char* boxes[] = {"HostBox", "GuestBox"};
  for (int i = 0; i < 2; ++i) {
    Object* box = root.find(boxes[i]);
    if (box == nullptr) continue;
    setPlace(box, boxX[i], boxY, boxW, boxH);
    for (std::size_t c = 0; c < box->childCount(); ++c) {
      Object* label = box->child(c);
      const std::string& name = label->name();
      // Places are relative to the box's centre. A child with none of these names takes the top
      // line, so a further label needs its own case to avoid overlapping the player's kind.
      if (name == "HandsWonCaption")
        setPlace(label, -30, -30, 160, 34);
      else if (name == "PlayerScore" || name == "OpponentScore")
        setPlace(label, 86, -30, 60, 34);
      else if (name == "PlayerName" || name == "OpponentName")
        setPlace(label, 0, 10, boxW - 20, 40);
      else
        setPlace(label, 0, 46, boxW - 20, 34);  // the player's kind
    }
  }
  // Under the boxes, the computer's two lines.
  setPlace(root.find("ComputerPlayText"), kColumnX, 172, kColumnWidth, 66);
  setPlace(root.find("StatusText"), kRowsX, canvas.height / 2 - 22, kRowsWidth, 36);
  setPlace(root.find("MessageText"), kRowsX, -canvas.height / 2 + 27, kRowsWidth, 34);
  setPlace(root.find("DebugText"), -canvas.width / 2 + 110, -canvas.height / 2 + 12);

  for (const char* group : {"SlotMarkers", "SlotNumbers", "Cards"}) {
    Object* g = root.find(group);
    if (g == nullptr) continue;
    // Moving the groups keeps their children's board coordinates valid. All three need the same
    // offset and scale, or tags, card places and cards would drift apart.
    g->setLocalPosition({frame.offset.x, frame.offset.y, 0});
    g->setLocalScale(frame.scale);
  }

  // The pile markers under the card views, their captions under them.
  const PilePlaces piles = pilePlaces(Arrangement::Landscape);
  // The pile images are placed outside those groups, so their places must be converted to canvas
  // units.
  const engine::Vec2 at[] = {frame.toCanvas(piles.draw), frame.toCanvas(piles.active),
                             frame.toCanvas(piles.discard)};
  const char* images[] = {"DrawImage", "ActiveImage", "DiscardImage"};
  const char* captions[] = {"DrawCaption", "ActiveCaption", "DiscardCaption"};
  // Half a card is 81 * 1.12 = 90.72 units. Each caption's centre is 21 below the card's edge and
  // its height is 34, which leaves a gap of 4.
  const float cardHalfH = 162.0f / 2 * frame.scale;
  for (int i = 0; i < 3; ++i) {
    if (Object* image = root.find(images[i])) {
      setPlace(image, at[i].x, at[i].y);
      image->setLocalScale(frame.scale);
    }
    setPlace(root.find(captions[i]), at[i].x, at[i].y - cardHalfH - 21, 130, 34);
  }
  // The wild cards fanned under the captions, then the buttons.
  const float captionY = at[0].y - cardHalfH - 62;
  setPlace(root.find("WildCardCaption"), kColumnX, captionY, 240, 34);
  for (int i = 0; i < 4; ++i) {
    Object* wild = root.find("WildCard" + std::to_string(i + 1));
    if (wild == nullptr) continue;
    // Steps of 56 starting 84 left of the centre give 291, 347, 403 and 459, evenly spread about
    // 375.
    setPlace(wild, kColumnX - 84 + 56.0f * static_cast<float>(i), captionY - 64);
    wild->setLocalScale(frame.scale);
  }
  setPlace(root.find("ActionButtonObject"), kColumnX + 70, -262);
  setPlace(root.find("LeaveButton"), kColumnX - 175, -262);
  // The notice of an unsaved store in the column's bottom band.
  setPlace(root.find("UnsavedNotice"), kColumnX, -canvas.height / 2 + 23, kColumnWidth, 42);
  setPlace(root.find("UnsavedNotice/Line"), 0, 0, kColumnWidth, 42);
  setPlace(root.find("UnsavedNotice/Line/LineText"), 0, 0, kColumnWidth - 24, 34);

  for (const char* panel :
       {"WinHandScreen", "WinGameScreen", "LeaveGameScreen", "ExitingTheGameScreen", "ErrorScreen"})
    if (Object* p = root.find(panel)) setPlace(p, 0, 0);
}

void TableArrangement::putCardsOnPiles() {
  PassPlay& pp = *table_;
  const TableState& t = pp.state();
  using Where = CardPlace::Where;
  // Cards count from 1, and the second bound keeps the index inside the array whatever
  // totalCardsInDeck says.
  for (int k = 1; k <= pp.totalCardsInDeck && k < PassPlay::kDeckSize; ++k) {
    Object* view = pp.CardObjects[k];
    if (view == nullptr) continue;
    float x = 0, y = 0;
    switch (t.deck[k].place.where) {
      case Where::DrawPile:
        x = pp.drawPositionX;
        y = pp.drawPositionY;
        break;
      case Where::Active:
        x = pp.activePositionX;
        y = pp.activePositionY;
        break;
      case Where::DiscardTop:
      case Where::Discarded:
        x = pp.discardPositionX;
        y = pp.discardPositionY;
        break;
      default:
        // This goes on to the next card, so one that is on no pile, such as a slot card, keeps its
        // position.
        continue;
    }
    const engine::Vec3 p = view->localPosition();
    // Only x and y are corrected; the view's own z is kept.
    if (p.x != x || p.y != y) view->setLocalPosition({x, y, p.z});
  }
}

}  // namespace table
