/*
 * Builds a small, static copy of the card table out of nodes and labels under one parent object.
 * TablePicture lays down the cloth first, then a row of five numbered slots with a two-line
 * caption to their right, then the wild card and three piles below. Card and Caption are the
 * shared builders for these pieces, and all positions are relative to the picture's own centre.
 */
#include "menus/TablePicture.h"

#include <string>

#include "art/CardArt.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/SceneParts.h"

namespace menus {
namespace {

using engine::Object;

// Cards at a little over half the table's size.
constexpr float kCardW = art::kCardWidth * 0.56f, kCardH = art::kCardHeight * 0.56f;

// Cloth and cards alike switch off raycasting, so the picture never becomes a target for the
// pointer.
Object* Card(Object* parent, const std::string& name, float x, float y, engine::SpriteId sprite) {
  Object* card = addNode(parent, name.c_str(), x, y, kCardW, kCardH);
  auto& image = card->addComponent<engine::Image>();
  image.setSprite(sprite);
  image.setRaycastTarget(false);
  return card;
}

void Caption(Object* parent, const std::string& name, float x, float y, float w, const char* text,
             engine::Color color = kCream) {
  addLabel(parent, name.c_str(), x, y, w, 34, kLeastFontSize, color)->setText(text);
}

}  // namespace

Object* TablePicture(Object* parent, const char* name, float x, float y) {
  Object* picture = addNode(parent, name, x, y, kTablePictureWidth, kTablePictureHeight);
  auto& felt = picture->addComponent<engine::Image>();
  felt.setSprite(art::tableCloth(2));
  felt.setRaycastTarget(false);

  // A row of slots, numbered above; slot 3 already holds its own card, face up.
  constexpr float kRowY = 62, kFirstX = -262, kStep = 74;
  // The centres run from x = -262 for slot 1 to -262 + 74 * 4 = 34 for slot 5, which leaves the
  // right side free for the caption.
  for (int s = 1; s <= 5; ++s) {
    const float sx = kFirstX + kStep * static_cast<float>(s - 1);
    const std::string n = std::to_string(s);
    Card(picture, "Slot" + n + "Place", sx, kRowY, art::slotMarker());
    Card(picture, "Slot" + n, sx, kRowY, s == 3 ? art::cardFace(42) : art::cardBack(1));
    // Half a card up from the centre is the card's top edge; 20 more puts the number clear of it.
    Caption(picture, "Slot" + n + "Number", sx, kRowY + kCardH / 2 + 20, 60, n.c_str(), kGold);
  }
  // Two labels make the two lines: they sit 36 apart and are 34 high, so they don't overlap. At
  // 240 wide around x = 190 they end at 310, inside the picture's half width of 320.
  addLabel(picture, "SlotsCaption", 190, kRowY + 16, 240, 34, kLeastFontSize, kCream)
      ->setText("Your slots,");
  addLabel(picture, "SlotsRange", 190, kRowY - 20, 240, 34, kLeastFontSize, kCream)
      ->setText("1 (Ace) to 10");

  // The wild card beside the three piles, each named under it.
  constexpr float kPileY = -72;
  struct Place {
    const char* name;
    const char* caption;
    float x;
    engine::SpriteId sprite;
  };
  // The three piles stand 126 apart, while the wild card keeps a wider gap of 174 that sets it off
  // from them.
  const Place places[] = {
      {"WildCard", "Wild Card", -232, art::cardFace(11)},
      {"DrawPile", "Draw", -58, art::cardBack(1)},
      {"ActiveCard", "Active", 68, art::cardFace(46)},
      {"DiscardPile", "Discard", 194, art::cardFace(15)},
  };
  for (const Place& p : places) {
    Card(picture, p.name, p.x, kPileY, p.sprite);
    Caption(picture, std::string(p.name) + "Caption", p.x, kPileY - kCardH / 2 - 22, 150,
            p.caption);
  }
  return picture;
}

}  // namespace menus
