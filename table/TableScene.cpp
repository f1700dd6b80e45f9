// Builds the table scene the way a scene file would: every object is named after
// the controller field it is bound to. The objects are placed for the portrait
// canvas of 800 x 1280 units, origin at the centre, y up, where the card views'
// parent sits at the origin, so board positions are canvas units; TableArrangement
// moves them for a landscape window. No text is smaller than 27 units, 12 pixels on
// the smallest window (engine/Canvas.h).
#include "table/TableScene.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include "art/CardArt.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneBuilding.h"
#include "engine/Widgets.h"
#include "platform/DebugMode.h"
#include "table/KeyboardFocus.h"
#include "table/PanelDim.h"
#include "table/PassPlay.h"
#include "table/SlotMarkers.h"
#include "table/TableArrangement.h"
#include "table/TableInput.h"
#include "table/UnsavedNotice.h"
#include "table/board/CardShake.h"

namespace table {
namespace {

using engine::addLabel;
using engine::addNode;
using engine::Color;
using engine::Object;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kCream{250, 244, 220, 255};
constexpr Color kGold{255, 214, 90, 255};
constexpr Color kDark{30, 30, 30, 255};
constexpr float kSmallText = engine::kMinTextUnits;

engine::Image* Picture(Object* parent, const char* name, float x, float y, float w, float h,
                       engine::SpriteId sprite) {
  Object* o = addNode(parent, name, x, y, w, h);
  auto& image = o->addComponent<engine::Image>();
  image.setSprite(sprite);
  return &image;
}

// A panel with a centred text; hidden until the game shows it.
Object* Panel(Object* parent, const char* name, float y, float w, float h, const char* textName,
              engine::Text** text, float fontSize) {
  Object* panel = addNode(parent, name, 0, y, w, h);
  panel->addComponent<engine::Image>().setSprite(art::panel());
  panel->addComponent<engine::FadeGroup>();
  addDimLayer(panel);
  engine::Text* t = addLabel(panel, textName, 0, 0, w - 40, h - 40, fontSize, kGold, true);
  if (text != nullptr) *text = t;
  panel->setActive(false);
  return panel;
}

Object* PlayerBox(Object* parent, const char* name, float x, const char* typeName,
                  engine::Text** typeText, const char* nameName, engine::Text** nameText,
                  const char* scoreName, engine::Text** scoreText) {
  Object* box = addNode(parent, name, x, 560, 380, 140);
  box->addComponent<engine::Image>().setSprite(art::panel());
  box->addComponent<engine::FadeGroup>();
  *typeText = addLabel(box, typeName, 0, 46, 360, 34, kSmallText, kCream);
  *nameText = addLabel(box, nameName, 0, 12, 360, 40, 32, kWhite, true);
  // A long name shrinks, then ends in "…".
  (*nameText)->setFit(engine::TextFit::Shrink, kSmallText);
  addLabel(box, "HandsWonCaption", -40, -28, 200, 34, kSmallText, kCream, false,
           engine::Align::Right)
      ->setText("Hands Won:");
  *scoreText = addLabel(box, scoreName, 90, -28, 60, 34, 28, kGold, true, engine::Align::Left);
  return box;
}

// A button with a painted face and a caption; `press` runs when it is pressed.
Object* MakeButton(Object* parent, const char* name, const char* textName, const char* caption,
                   float x, float y, float w, float h, float fontSize,
                   std::function<void()> press) {
  Object* o = addNode(parent, name, x, y, w, h);
  o->addComponent<engine::Image>().setSprite(art::button());
  o->addComponent<engine::Button>().addListener(std::move(press));
  o->addComponent<engine::ButtonMgr>();
  engine::Text* t = addLabel(o, textName, 0, 0, w - 20, h - 10, fontSize, kDark, true);
  t->setText(caption);
  t->object().addComponent<engine::FadeGroup>();
  return o;
}

// The images the table chooses from: card faces, backs and cloths.
void BindImages(PassPlay& pp) {
  for (int c = 1; c <= 52; ++c) pp.CardImages[c] = art::cardFace(c);
  for (int i = 0; i <= 5; ++i) {
    pp.BackImages[i] = art::cardBack(i);
    pp.FieldImages[i] = art::tableCloth(i);
  }
  pp.blankCardImage = art::blankCard();
}

// The cloth, the two players' areas and the lines of text above the rows.
void AddClothAndPlayers(engine::Scene& scene, PassPlay& pp) {
  Object& root = scene.root();
  const float canvasW = engine::Engine::kCanvasWidth, canvasH = engine::Engine::kCanvasHeight;
  // Cloth first, so everything else is drawn over it. It catches no clicks.
  pp.GameFieldImage = Picture(&root, "GameFieldImage", 0, 0, canvasW, canvasH, art::tableCloth(2));
  pp.GameFieldImage->setRaycastTarget(false);
  // On a window of another shape the cloth covers the bars beside the canvas too.
  scene.setBackdrop(&pp.GameFieldImage->object());

  pp.HostBox = PlayerBox(&root, "HostBox", -200, "HostTypeText", &pp.HostTypeText, "PlayerName",
                         &pp.PlayerName, "PlayerScore", &pp.PlayerScore);
  pp.GuestBox = PlayerBox(&root, "GuestBox", 200, "GuestTypeText", &pp.GuestTypeText,
                          "OpponentName", &pp.OpponentName, "OpponentScore", &pp.OpponentScore);
  // Two lines between the guest's box and the status line.
  pp.ComputerPlayText = addLabel(&root, "ComputerPlayText", 200, 462, 380, 60, kSmallText, kCream,
                                 false, engine::Align::Center);
  pp.StatusText = addLabel(&root, "StatusText", 0, 412, 760, 34, 28, kWhite, true);
  pp.StatusText->setFit(engine::TextFit::Shrink, kSmallText);
  pp.DebugText = addLabel(&root, "DebugText", -300, 628, 200, 20, 12, Color{255, 255, 255, 110},
                          false, engine::Align::Left);
  // The counter line is a debugging aid.
  pp.DebugText->object().setActive(platform::debugMode());
}

// Slot markers, behind the cards: each carries its slot's number and lies where the
// slot's card belongs (SlotMarkers moves them, bringing them to the front of their
// own group only).
void AddSlotMarkers(Object& root, PassPlay& pp) {
  const float cw = art::kCardWidth, ch = art::kCardHeight;
  Object* markers = addNode(&root, "SlotMarkers", 0, 0, 0, 0);
  auto slotMarker = [&](const char* prefix, int s) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", prefix, s);
    Object* marker = &Picture(markers, name, 0, 0, cw, ch, art::slotMarker())->object();
    addLabel(marker, "SlotNumber", 0, 0, cw, 76, 64, Color{250, 244, 220, 150}, true)
        ->setText(SlotMarkers::Label(s));
    marker->setActive(false);
    return marker;
  };
  for (int s = 0; s < PassPlay::kSlots; ++s) pp.HostSlots[s] = slotMarker("HostSlots", s);
  for (int s = 0; s < PassPlay::kSlots; ++s) pp.GuestSlots[s] = slotMarker("GuestSlots", s);
  root.addComponent<SlotMarkers>();
}

// The three piles with their captions, and the four cards of the wild rank fanned
// left of them.
void AddPilesAndWildCards(Object& root, PassPlay& pp) {
  const float cw = art::kCardWidth, ch = art::kCardHeight;
  pp.DrawImage =
      Picture(&root, "DrawImage", pp.drawPositionX, pp.drawPositionY, cw, ch, art::blankCard());
  pp.ActiveImage = Picture(&root, "ActiveImage", pp.activePositionX, pp.activePositionY, cw, ch,
                           art::blankCard());
  pp.DiscardImage = Picture(&root, "DiscardImage", pp.discardPositionX, pp.discardPositionY, cw, ch,
                            art::blankCard());
  for (auto* pile : {pp.DrawImage, pp.ActiveImage, pp.DiscardImage}) pile->setRaycastTarget(false);
  addLabel(&root, "DrawCaption", pp.drawPositionX, -500, 126, 34, kSmallText, kCream)
      ->setText("Draw");
  addLabel(&root, "ActiveCaption", pp.activePositionX, -500, 126, 34, kSmallText, kCream)
      ->setText("Active");
  addLabel(&root, "DiscardCaption", pp.discardPositionX, -500, 126, 34, kSmallText, kCream)
      ->setText("Discard");

  addLabel(&root, "WildCardCaption", -270, -327, 200, 34, kSmallText, kCream)
      ->setText("Wild Cards");
  engine::Image** wild[] = {&pp.WildCard1, &pp.WildCard2, &pp.WildCard3, &pp.WildCard4};
  const char* wildNames[] = {"WildCard1", "WildCard2", "WildCard3", "WildCard4"};
  for (int i = 0; i < 4; ++i) {
    *wild[i] = Picture(&root, wildNames[i], -345 + 50 * i, -400, cw * 0.5f, ch * 0.5f, 0);
    (*wild[i])->setRaycastTarget(false);
  }
}

// The card views, one per deck position ("Card01" to "Card52"), and the keyboard's
// focus ring over them.
void AddCardViews(Object& root, PassPlay& pp) {
  const float cw = art::kCardWidth, ch = art::kCardHeight;
  Object* cards = addNode(&root, "Cards", 0, 0, 0, 0);
  for (int k = 1; k <= 52; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "Card%02d", k);
    Object* view = addNode(cards, name, pp.drawPositionX, pp.drawPositionY, cw, ch);
    pp.CardObjects[k] = view;
    pp.CardSprites[k] = &view->addComponent<engine::Image>();
    pp.CardSprites[k]->setSprite(art::cardBack(1));
    view->addComponent<engine::FadeGroup>();
    view->addComponent<CardMgr>();
    pp.CardLabels[k] = addLabel(view, "CardLabel", 0, -ch / 2 - 18, cw, 34, kSmallText, kWhite);
  }
  // Over the cards and under the panels.
  engine::Image* ring = Picture(&root, "FocusRing", 0, 0, cw + 18, ch + 18, art::focusRing());
  ring->setRaycastTarget(false);
  root.addComponent<TableKeyboard>().ring = &ring->object();
}

// The action button, the Leave button and the hint line under them.
void AddButtonsAndHintLine(Object& root, PassPlay& pp) {
  pp.ActionButtonObject = addNode(&root, "ActionButtonObject", 0, -548, 300, 66);
  pp.ActionButtonObject->addComponent<engine::Image>().setSprite(art::button());
  pp.ActionButton = &pp.ActionButtonObject->addComponent<engine::Button>();
  auto& actionButton = pp.ActionButtonObject->addComponent<ActionPassPlayButton>();
  pp.ActionButton->addListener([&actionButton] { actionButton.ClickActionButton(); });
  pp.ActionButtonObject->addComponent<engine::ButtonMgr>();
  pp.ActionButtonText =
      addLabel(pp.ActionButtonObject, "ActionButtonText", 0, 0, 280, 56, 30, kDark, true);
  pp.ActionButtonText->object().addComponent<engine::FadeGroup>();

  MakeButton(&root, "LeaveButton", "LeaveButtonText", "Leave", -318, -548, 140, 56, 26,
             [&pp] { pp.LeaveTheGame(); });

  pp.MessageText = addLabel(&root, "MessageText", 0, -603, 780, 34, kSmallText, kCream);
  pp.MessageText->setFit(engine::TextFit::Shrink, kSmallText);
  pp.MessageText->object().addComponent<engine::FadeGroup>().setAlpha(0);
}

// The won hand's and the won game's announcements, the game's fireworks around the
// latter's panel.
void AddAnnouncements(Object& root, PassPlay& pp) {
  pp.WinHandScreen =
      Panel(&root, "WinHandScreen", 40, 620, 300, "WinHandText", &pp.WinHandText, 44);
  pp.WinGameScreen =
      Panel(&root, "WinGameScreen", 40, 660, 360, "WinGameText", &pp.WinGameText, 48);
  engine::ParticleEffect** fireworks[] = {&pp.Fireworks1, &pp.Fireworks2, &pp.Fireworks3,
                                          &pp.Fireworks4};
  const char* fireworkNames[] = {"Fireworks1", "Fireworks2", "Fireworks3", "Fireworks4"};
  // Bursts rise from up to 260 units above an effect's origin and fall 60 below it,
  // so two effects sit above the panel and two below it: the sparks frame the panel
  // rather than covering its text. Children are drawn after the panel, so on top.
  const float fireworkX[] = {-200, 200, -200, 200}, fireworkY[] = {230, 230, -470, -470};
  const std::uint32_t fireworkSeeds[] = {0x9e3779b9u, 0x85ebca6bu, 0xc2b2ae35u, 0x27d4eb2fu};
  for (int i = 0; i < 4; ++i) {
    Object* fw = addNode(pp.WinGameScreen, fireworkNames[i], fireworkX[i], fireworkY[i], 0, 0);
    *fireworks[i] = &fw->addComponent<engine::ParticleEffect>();
    (*fireworks[i])->setSeed(fireworkSeeds[i]);
  }
}

// The leave dialog, the panel shown while leaving, and the error panel.
void AddDialogs(Object& root, PassPlay& pp) {
  pp.LeaveGameScreen = Panel(&root, "LeaveGameScreen", 40, 600, 320, "LeaveGameText", nullptr, 36);
  Object* leaveText = pp.LeaveGameScreen->find("LeaveGameText");
  leaveText->setLocalPosition({0, 60, 0});
  leaveText->setSize({560, 120});
  leaveText->getComponent<engine::Text>()->setText("Leave The Game?\nIt will not be counted.");
  MakeButton(pp.LeaveGameScreen, "CancelLeaveButton", "CancelLeaveButtonText", "Keep Playing", -140,
             -80, 240, 64, 28, [&pp] { pp.CancelLeaveTheGame(); });
  MakeButton(pp.LeaveGameScreen, "AcceptLeaveButton", "AcceptLeaveButtonText", "Leave", 140, -80,
             240, 64, 28, [&pp] { pp.AcceptLeaveTheGame(); });
  pp.ExitingTheGameScreen =
      Panel(&root, "ExitingTheGameScreen", 40, 600, 240, "ExitingTheGameText", nullptr, 36);
  pp.ExitingTheGameScreen->find("ExitingTheGameText")
      ->getComponent<engine::Text>()
      ->setText("Leaving The Game ...");
  pp.ErrorScreen = Panel(&root, "ErrorScreen", 40, 600, 240, "ErrorText", nullptr, 30);
}

}  // namespace

void buildTableScene(engine::Scene& scene, std::shared_ptr<TableState> state) {
  art::defineSprites();
  Object& root = scene.root();
  auto& pp = root.addComponent<PassPlay>();
  pp.setState(std::move(state));
  scene.setController(&pp);

  // In drawing order: each part is drawn over the ones before it.
  BindImages(pp);
  AddClothAndPlayers(scene, pp);
  AddSlotMarkers(root, pp);
  AddPilesAndWildCards(root, pp);
  AddCardViews(root, pp);
  SlotMarkers::AddNumbersAndFitMarks(root, pp);  // over the cards, under the buttons
  root.addComponent<CardShake>();
  AddButtonsAndHintLine(root, pp);
  AddAnnouncements(root, pp);
  AddDialogs(root, pp);
  addUnsavedNotice(&root);
  // Last, so that it finds every object it moves.
  root.addComponent<TableArrangement>(pp);
}

void registerTableScene(engine::Engine& engine, std::shared_ptr<TableState> state) {
  if (state == nullptr) state = std::make_shared<TableState>();
  engine.registerScene(
      kTableSceneNumber, kTableSceneName,
      [state](engine::Scene& scene) { buildTableScene(scene, state); }, true);
}

}  // namespace table
