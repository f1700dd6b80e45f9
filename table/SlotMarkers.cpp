/*
 * Builds the number tags and fit glows of the slots and refreshes them, together with the card
 * places under the cards, from the table state once a frame. AddNumbersAndFitMarks creates the
 * nodes and stores them in the component on the root; awake finds the PassPlay controller, without
 * which update does nothing. For every slot, update works out whether its card is in view and
 * which layout its row has. It then lets Follow put the card place right before ShowTag reads that
 * place's live position and scale. The table state is only read here.
 */
#include "table/SlotMarkers.h"

#include <algorithm>
#include <cstdio>

#include "art/CardArt.h"
#include "art/SlotArt.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneBuilding.h"
#include "engine/Widgets.h"

namespace {

constexpr engine::Color kTagColor{22, 28, 36, 225}, kTagText{250, 244, 220, 255};
constexpr engine::Color kFitTagColor{255, 214, 90, 255}, kFitTagText{30, 30, 30, 255};

// Before the deal of a hand the slots hold the last hand's cards: no markers.
bool BeforeTheDeal(table::Step step) {
  using enum table::Step;
  return step == ReadyToStartGame || step == StartGame || step == PrepareToDeal ||
         step == PrepareToDealChecking || step == ShuffleTheCards;
}

}  // namespace

const char* SlotMarkers::Label(int slot) {
  static const char* const kLabels[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  // Index 0 is a filler so that the slot number is the index; a slot outside 1 to 10 gives an
  // empty text.
  return slot >= 1 && slot <= 10 ? kLabels[slot] : "";
}

bool SlotMarkers::Player1RowLarge(const PassPlay& table, bool dealing) {
  const float target = table.state().side(1).to[1].scale;
  // Slot 1 answers for the whole row. Until a target scale above 0 exists, or while the deal runs,
  // the controlling player decides: with player 2 in control and a target of 0, player 1's row is
  // small.
  if (dealing || !(target > 0)) return table.state().controllingPlayer == 1;
  return target > 0.75f;
}

table::Spot SlotMarkers::SpotOf(const PassPlay& table, int player, int slot, bool large) {
  const table::Side& side = table.state().side(player);
  // Clamping keeps the index inside the row: slot 0 reads slot 1's spot and slot 12 reads slot
  // 10's.
  const int s = std::clamp(slot, 1, 10);
  return large ? side.large[s] : side.small[s];
}

engine::Vec2 SlotMarkers::TagPlace(const PassPlay& table, int player, int slot, engine::Vec3 at,
                                   float scale) {
  const int s = std::clamp(slot, 1, 10);
  const table::Spot large = SpotOf(table, player, s, true), small = SpotOf(table, player, s, false);
  const float halfCard = art::kCardHeight / 2;
  // The tag's lower edge lies 18 under the card's top edge. Being 28 tall, the tag sticks out 10
  // above the card, and its centre is 4 below the edge.
  const float onLarge = halfCard * large.scale - kTagInset + kTagHeight / 2;
  // A small row's tags face the other player's row, clear of what lies beyond it.
  const float towards = SpotOf(table, 3 - player, s, true).y < small.y ? -1.0f : 1.0f;
  // From the small card's edge, the gap of 3 and half the tag's height put the centre 17 further
  // out, down or up as `towards` says.
  const float besideSmall = towards * (halfCard * small.scale + kTagGap + kTagHeight / 2);
  float f = 1;
  // The live scale tells how far the row has changed: with scales of 0.5 and 1, a card place at
  // 0.75 gives f = 0.5, halfway between both places. Equal scales would divide by zero, so f then
  // stays 1.
  if (large.scale != small.scale)
    f = std::clamp((scale - small.scale) / (large.scale - small.scale), 0.0f, 1.0f);
  return {at.x, at.y + besideSmall + (onLarge - besideSmall) * f};
}

bool SlotMarkers::PersonChooses(const PassPlay& table) {
  const table::TableState& t = table.state();
  if (t.currentCardInActiveSlot == 0 || table.ComputerControls()) return false;
  // A choice named but not yet answered keeps the marks, so a refused one does not
  // make them blink.
  return (t.currentStep == table::Step::PlayOrDiscardACard && t.readyForCardClick) ||
         (t.currentStep == table::Step::PlaceActiveInSlot && t.actionMethod);
}

void SlotMarkers::AddNumbersAndFitMarks(engine::Object& root, PassPlay& pp) {
  auto* markers = root.getComponent<SlotMarkers>();
  if (markers == nullptr) return;
  // TableArrangement looks this group up by its name to move and scale it with the board, so the
  // name must stay the same in both.
  engine::Object* group = engine::addNode(&root, "SlotNumbers", 0, 0, 0, 0);
  for (int player : {1, 2}) {
    for (int s = 1; s <= 10; ++s) {
      char name[24];
      std::snprintf(name, sizeof name, "%sSlotNumber%02d", player == 1 ? "Host" : "Guest", s);
      Tag& tag = markers->tags_[player - 1][s];
      tag.object = engine::addNode(group, name, 0, 0, kTagWidth, kTagHeight);
      tag.face = &tag.object->addComponent<engine::Image>();
      tag.face->setSprite(art::slotTag());
      tag.face->setTint(kTagColor);
      tag.face->setRaycastTarget(false);
      tag.number = engine::addLabel(tag.object, "SlotNumberText", 0, 0, kTagWidth, kTagHeight,
                                    kTagFont, kTagText, true);
      tag.number->setText(Label(s));
      tag.object->setActive(false);

      engine::Object* marker = player == 1 ? pp.HostSlots[s] : pp.GuestSlots[s];
      // A slot without a card place gets no glow, and its tag stays hidden, since ShowTag is then
      // handed a null marker.
      if (marker == nullptr) continue;
      // As a child of the card place the glow moves, scales and hides with it; the tag has its own
      // group and must be positioned by ShowTag.
      engine::Object* glow =
          engine::addNode(marker, "FitMark", 0, 0, art::kCardWidth + 2 * kGlowMargin,
                          art::kCardHeight + 2 * kGlowMargin);
      auto& image = glow->addComponent<engine::Image>();
      image.setSprite(art::fitGlow());
      image.setRaycastTarget(false);
      glow->setActive(false);
      markers->glows_[player - 1][s] = glow;
    }
  }
}

void SlotMarkers::awake() {
  engine::Scene* scene = object().scene();
  table_ = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
}

void SlotMarkers::update() {
  if (table_ == nullptr) return;
  const table::TableState& t = table_->state();
  const table::Step step = t.currentStep;
  const bool before = BeforeTheDeal(step);
  // The flag holds through the steps between the deal and the first draw, so the last hand's
  // re-lay targets don't decide the layout meanwhile.
  if (before || step == table::Step::Dealing) dealing_ = true;
  // The first turn's re-lay has set the targets by the time its player may draw.
  if (step == table::Step::DrawACard || step == table::Step::ComputerDrawACard) dealing_ = false;
  const bool player1Large = Player1RowLarge(*table_, dealing_);
  const bool choosing = PersonChooses(*table_);

  for (int s = 1; s <= 10; ++s) {
    for (int player : {1, 2}) {
      const int k = t.side(player).card[s];
      // The range test must come before CardObjects is indexed; 0 or less means no card for this
      // slot.
      const bool shown = !before && k > 0 && k < PassPlay::kDeckSize &&
                         table_->CardObjects[k] != nullptr && table_->CardObjects[k]->visible();
      engine::Object* marker = player == 1 ? table_->HostSlots[s] : table_->GuestSlots[s];
      // The comparison makes exactly one row large: if player 1's is not, player 2 gets false ==
      // false, which is true.
      Follow(marker, markers_[player - 1][s], shown,
             SpotOf(*table_, player, s, (player == 1) == player1Large));
      // Exactly the slots where the placement step would take the active card.
      const bool fits =
          shown && choosing && player == t.controllingPlayer && table_->FittingSlot(k) == s;
      if (engine::Object* glow = glows_[player - 1][s];
          glow != nullptr && glow->activeSelf() != fits)
        glow->setActive(fits);
      ShowTag(tags_[player - 1][s], player, s, shown ? marker : nullptr, fits);
    }
  }
}

void SlotMarkers::ShowTag(const Tag& tag, int player, int slot, const engine::Object* marker,
                          bool fits) {
  if (tag.object == nullptr) return;
  if (marker == nullptr) {
    if (tag.object->activeSelf()) tag.object->setActive(false);
    return;
  }
  const engine::Vec2 at =
      TagPlace(*table_, player, slot, marker->localPosition(), marker->localScale().x);
  // Place and colours are set before the tag is switched on, so it doesn't appear where it last
  // stood.
  tag.object->setLocalPosition({at.x, at.y, 0});
  tag.face->setTint(fits ? kFitTagColor : kTagColor);
  tag.number->setColor(fits ? kFitTagText : kTagText);
  if (!tag.object->activeSelf()) tag.object->setActive(true);
}

void SlotMarkers::Follow(engine::Object* marker, Marker& m, bool shown, table::Spot target) {
  if (marker == nullptr) return;
  if (!shown) {
    // Forgetting the placement makes the next showing jump straight to its target instead of
    // sliding there from an old spot.
    m.placed = false;
    if (marker->activeSelf()) marker->setActive(false);
    return;
  }
  if (!m.placed) {
    marker->setLocalPosition({target.x, target.y, 0});
    marker->setLocalScale(target.scale);
    m = {target, true};
  } else if (!(target == m.to)) {
    // The re-lay has just started the cards' moves: the marker moves alongside, step
    // for step (among the markers only, so it stays behind the cards).
    const engine::Vec3 p = marker->localPosition();
    // The move starts from where the marker stands now, which may be midway through an earlier
    // one.
    startSequence(table_->MoveSlots(marker, p.x, p.y, marker->localScale().x, target.x, target.y,
                                    target.scale));
    // Recorded at once, though the marker is still under way; otherwise each following frame would
    // start another move to the same target.
    m.to = target;
  }
  if (!marker->activeSelf()) marker->setActive(true);
}
