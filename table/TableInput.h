// The table's input components: touches on cards and the Space key (CardMgr) and the
// action button (ActionPassPlayButton). They only name steps; the step handlers do the
// rest.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

class PassPlay;

namespace table {
// The leave dialog is open: cards and keys wait until it is answered.
bool LeaveDialogOpen(const PassPlay& table);
}  // namespace table

class CardMgr : public engine::Component {
 public:
  int cardClickedOn = 0;
  int nextCardInDeck = 0;
  engine::Scene* currentScene = nullptr;
  std::string sceneName;
  engine::Text* StatusText = nullptr;

  static constexpr std::uint8_t msgUpdateCardClick = 4, msgSentStatusText = 5,
                                msgMoveDrawToActive = 7, msgPlayActiveCard = 9,
                                msgRaiseActiveCard = 10, msgMoveDiscardToActive = 11;

  // The deck position carried in a card view's name: two digits after a
  // four-character prefix ("Card07" is 7); 0 when the name carries none.
  static int DeckPositionFromName(const std::string& name);

  void awake() override;
  void update() override;  // the Space key
  bool receivesClicks() const override { return true; }
  void onPointerClick() override;  // the card touch
};

class ActionPassPlayButton : public engine::Component {
 public:
  void ClickActionButton();
};
