// The settings sub-screens: their panels and the operations their buttons call.
// Each choice goes straight into the preference store, where the table reads it
// when the next game begins.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art/CardArt.h"
#include "art/Decks.h"
#include "engine/Engine.h"
#include "engine/FocusScope.h"
#include "engine/Object.h"
#include "engine/Slider.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "menus/HelpTexts.h"
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"
#include "menus/SceneParts.h"
#include "platform/PreferenceStore.h"
#include "scores/GP.h"
#include "services/BackupPlace.h"
#include "services/Secrets.h"

namespace {

constexpr engine::Color kUnmarked{255, 255, 255, 255};
constexpr engine::Color kMarked{255, 221, 51, 255};

// One option of a choice screen: its stored value and the launcher fields of its
// button and label.
struct Option {
  const char* value;
  engine::Button* Launcher::*button;
  engine::Text* Launcher::*label;
};

// The three choice screens are built alike; they differ in these.
template <std::size_t N>
struct ChoiceScreen {
  const char* screenName;
  const char* key;
  const char* defaultValue;
  std::array<Option, N> options;
};

const ChoiceScreen<3> kWildCardScreen{
    "Wild Card Screen",
    "WildCard",
    "Jack",
    {{{"Jack", &Launcher::WildCardJackButton, &Launcher::WildCardJackText},
      {"Queen", &Launcher::WildCardQueenButton, &Launcher::WildCardQueenText},
      {"King", &Launcher::WildCardKingButton, &Launcher::WildCardKingText}}}};

const ChoiceScreen<5> kCardBackScreen{
    "Card Background Screen",
    "BackgroundColor",
    "Blue",
    {{{"Blue", &Launcher::CardBackBlueButton, &Launcher::CardBackBlueText},
      {"Gray", &Launcher::CardBackGrayButton, &Launcher::CardBackGrayText},
      {"Green", &Launcher::CardBackGreenButton, &Launcher::CardBackGreenText},
      {"Purple", &Launcher::CardBackPurpleButton, &Launcher::CardBackPurpleText},
      {"Red", &Launcher::CardBackRedButton, &Launcher::CardBackRedText}}}};

// In the order of the table's cloths.
const ChoiceScreen<5> kFieldColorScreen{
    "Field Color Screen",
    "FieldColor",
    "Green",
    {{{"Blue", &Launcher::FieldBlueButton, &Launcher::FieldBlueText},
      {"Green", &Launcher::FieldGreenButton, &Launcher::FieldGreenText},
      {"Purple", &Launcher::FieldPurpleButton, &Launcher::FieldPurpleText},
      {"Red", &Launcher::FieldRedButton, &Launcher::FieldRedText},
      {"Gray", &Launcher::FieldGrayButton, &Launcher::FieldGrayText}}}};

// A marked option cannot be pressed, its label is yellow and a gold ring frames it.
void SetMarked(engine::Button* button, engine::Text* label, bool marked) {
  if (button != nullptr) {
    button->setInteractable(!marked);
    if (engine::Object* ring = button->object().find("ChoiceRing")) ring->setActive(marked);
  }
  if (label != nullptr) label->setColor(marked ? kMarked : kUnmarked);
}

// Every option unmarked, then the one equal to `value` (exact comparison) marked.
// A value that names no option marks nothing.
template <std::size_t N>
void MarkChoice(Launcher& l, const ChoiceScreen<N>& screen, const std::string& value) {
  for (const Option& o : screen.options) SetMarked(l.*o.button, l.*o.label, false);
  for (const Option& o : screen.options)
    if (value == o.value) SetMarked(l.*o.button, l.*o.label, true);
}

template <std::size_t N>
void OpenChoiceScreen(Launcher& l, const ChoiceScreen<N>& screen) {
  l.DisplaySettingScreen(screen.screenName);
  auto& prefs = platform::prefs();
  // A first visit stores the default, so the table and this screen agree on it.
  if (!prefs.hasKey(screen.key)) prefs.setString(screen.key, screen.defaultValue);
  MarkChoice(l, screen, prefs.getString(screen.key, screen.defaultValue));
}

// Stored even when it names no option, and flushed at once, as the speed is, so a
// killed program keeps the player's choice. Opening the screen is not a choice: the
// default it stores goes out with the next flush.
template <std::size_t N>
void Choose(Launcher& l, const ChoiceScreen<N>& screen, const std::string& selection) {
  auto& prefs = platform::prefs();
  prefs.setString(screen.key, selection);
  prefs.flush();
  MarkChoice(l, screen, selection);
}

// The kinds of backup place as the screen and the store name them.
struct PlaceKind {
  const char* name;
  services::BackupPlace::Kind kind;
  engine::Button* Launcher::*button;
  engine::Object* Launcher::*fields;
};
const std::array<PlaceKind, 3> kPlaceKinds{{
    {"Folder", services::BackupPlace::Kind::Folder, &Launcher::BackupFolderKindButton,
     &Launcher::BackupFolderFields},
    {"WebDAV", services::BackupPlace::Kind::WebDav, &Launcher::BackupWebDavKindButton,
     &Launcher::BackupWebDavFields},
    {"Hosted", services::BackupPlace::Kind::Hosted, &Launcher::BackupHostedKindButton,
     &Launcher::BackupHostedFields},
}};

std::string Trimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

std::string EntryText(const engine::TextEntry* e) { return e != nullptr ? e->text() : ""; }
void SetEntryText(engine::TextEntry* e, const std::string& text) {
  if (e != nullptr) e->setText(text, false);
}
void SetStatus(engine::Text* t, const std::string& text) {
  if (t != nullptr) t->setText(text);
}

}  // namespace

void Launcher::OpenBackupPlaceScreen() {
  DisplaySettingScreen("Backup Place Screen");
  const services::PlaceSettings settings = services::loadPlaceSettings(platform::prefs());
  SetEntryText(BackupFolderEntry, settings.folder);
  SetEntryText(BackupUrlEntry, settings.webDavUrl);
  SetEntryText(BackupUserEntry, settings.webDavUser);
  SetEntryText(BackupPasswordEntry, "");  // the saved one stays where it is kept
  SetEntryText(BackupTitleIdEntry, settings.titleId);
  SetStatus(BackupPlaceStatusText, "");
  for (const PlaceKind& k : kPlaceKinds)
    if (k.kind == settings.kind) ChooseBackupPlaceKind(k.name);
}

void Launcher::ChooseBackupPlaceKind(const std::string& kind) {
  backupPlaceKind = kPlaceKinds[0].name;
  for (const PlaceKind& k : kPlaceKinds)
    if (kind == k.name) backupPlaceKind = k.name;
  for (const PlaceKind& k : kPlaceKinds) {
    const bool chosen = backupPlaceKind == k.name;
    if (engine::Button* b = this->*k.button)
      if (engine::Object* ring = b->object().find("ChoiceRing")) ring->setActive(chosen);
    ObjectVisible(this->*k.fields, chosen);
  }
}

void Launcher::SaveBackupPlace() {
  auto& prefs = platform::prefs();
  // What the screen does not show (the hosted back-end's address, the fields of the
  // other kinds) stays as stored.
  services::PlaceSettings settings = services::loadPlaceSettings(prefs);
  for (const PlaceKind& k : kPlaceKinds)
    if (backupPlaceKind == k.name) settings.kind = k.kind;
  settings.folder = EntryText(BackupFolderEntry);
  settings.webDavUrl = Trimmed(EntryText(BackupUrlEntry));
  settings.webDavUser = Trimmed(EntryText(BackupUserEntry));
  settings.titleId = Trimmed(EntryText(BackupTitleIdEntry));
  if (const std::string why = services::checkPlaceSettings(settings); !why.empty())
    return SetStatus(BackupPlaceStatusText, why);
  // A blank password keeps the saved one; a typed one goes to the secret store only
  // and leaves the field at once.
  const std::string password = EntryText(BackupPasswordEntry);
  if (settings.kind == services::BackupPlace::Kind::WebDav && !password.empty()) {
    std::string why;
    if (!services::storePassword(settings.webDavUrl, settings.webDavUser, password, &why))
      return SetStatus(BackupPlaceStatusText, "The password could not be saved: " + why);
  }
  SetEntryText(BackupPasswordEntry, "");
  services::storePlaceSettings(prefs, settings);
  prefs.flush();
  // The login of the old place is over: its answers and its player id go with it.
  GP::ForgetPendingAnswers();
  GP::playFabConnected = false;
  GP::playFabID.clear();
  GP::sessionTicket.clear();
  services::setBackupPlace(services::makeBackupPlace(settings));
  if (!offlineGame) GP::ConnectToPlayFab();  // offline play signs in to nothing
  SetStatus(BackupPlaceStatusText, "Saved. Logging in to the new place.");
}

std::string Launcher::SpeedLabel(int speedFactor) {
  static const char* const kLabels[] = {"50%",  "60%",  "70%",  "80%",  "90%", "100%",
                                        "150%", "200%", "300%", "400%", "500%"};
  if (speedFactor < -5 || speedFactor > 5) return "";
  return kLabels[speedFactor + 5];
}

void Launcher::OpenWildCardScreen() { OpenChoiceScreen(*this, kWildCardScreen); }
void Launcher::ChooseWildCard(const std::string& selection) {
  Choose(*this, kWildCardScreen, selection);
}
void Launcher::OpenCardBackScreen() { OpenChoiceScreen(*this, kCardBackScreen); }
void Launcher::ChooseCardBack(const std::string& selection) {
  Choose(*this, kCardBackScreen, selection);
}
void Launcher::OpenFieldColorScreen() { OpenChoiceScreen(*this, kFieldColorScreen); }
void Launcher::ChooseFieldColor(const std::string& selection) {
  Choose(*this, kFieldColorScreen, selection);
}

namespace {

// The choices of the Card Faces screen: the built-in faces first, then the decks.
std::vector<std::pair<std::string, std::string>> DeckChoices() {
  std::vector<std::pair<std::string, std::string>> out{{art::kBuiltInDeck, "Built-in"}};
  for (const art::Deck& d : art::offeredDecks()) out.emplace_back(d.id, d.name);
  return out;
}

// A deck not offered (it cannot be drawn here) shows as the built-in faces it falls
// back to.
void ShowDeck(Launcher& l, const std::string& id) {
  const auto choices = DeckChoices();
  std::size_t at = 0;
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].first == id) at = i;
  if (l.CardDeckNameText != nullptr) l.CardDeckNameText->setText(choices[at].second);
  if (l.CardDeckCountText != nullptr)
    l.CardDeckCountText->setText(std::to_string(at + 1) + " of " + std::to_string(choices.size()));
}

}  // namespace

void Launcher::OpenCardDeckScreen() {
  DisplaySettingScreen("Card Deck Screen");
  ShowDeck(*this, art::cardDeckId());
}

void Launcher::StepCardDeck(int step) {
  const auto choices = DeckChoices();
  const std::string current = art::cardDeckId();
  std::size_t at = 0;
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].first == current) at = i;
  const auto n = static_cast<long>(choices.size());
  const long next = ((static_cast<long>(at) + step) % n + n) % n;
  ChooseCardDeck(choices[static_cast<std::size_t>(next)].first);
}

// Stored and flushed at once, like the other choices; the faces change everywhere.
void Launcher::ChooseCardDeck(const std::string& id) {
  const std::string used = art::useCardDeck(id);
  auto& prefs = platform::prefs();
  prefs.setString(art::kDeckKey, used);
  prefs.flush();
  ShowDeck(*this, used);
}

void Launcher::OpenAdjustSpeedScreen() {
  DisplaySettingScreen("Adjust Speed Screen");
  auto& prefs = platform::prefs();
  // Nothing is stored until the player moves the slider.
  const int v = prefs.hasKey("SpeedFactor") ? prefs.getInt("SpeedFactor") : 0;
  // Shown without telling the listeners: opening the screen is not a choice.
  if (SpeedSlider != nullptr) SpeedSlider->setValue(static_cast<float>(v), false);
  if (SpeedFactor != nullptr) SpeedFactor->setText(SpeedLabel(v));
}

void Launcher::ChooseAdjustSpeed() {
  if (SpeedSlider == nullptr) return;
  const int v = static_cast<int>(std::trunc(SpeedSlider->value()));
  if (SpeedFactor != nullptr) SpeedFactor->setText(SpeedLabel(v));
  auto& prefs = platform::prefs();
  prefs.setInt("SpeedFactor", v);
  prefs.flush();
}

namespace menus {
namespace {

using engine::Object;

// A sub-screen: a panel over the Settings screen, which shows dimmed beneath. The
// keyboard focus stays on the panel while it is open.
Object* SubScreen(Object* root, const char* name, const char* title, float h) {
  // The panel's own dim layer darkens the Settings screen; its buttons beside the
  // panel still work.
  Object* screen =
      addNode(root, name, 0, 0, engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight);
  screen->addComponent<engine::FocusScope>();
  Object* panel = ScreenPanel(screen, (std::string(name) + "Panel").c_str(), title, 40, 700, h);
  panel->setActive(true);
  screen->setActive(false);
  return panel;
}

// The button back to Settings, made last so that Tab reaches the choices first.
void DoneButton(Launcher& l, Object* panel) {
  const float h = panel->size().y;
  MakeButton(panel, (panel->parent()->name() + "DoneButton").c_str(), "Done", 0, -h / 2 + 64, 240,
             62, 28, [&l] { l.DisplayScreen("Settings Screen"); });
}

// An option shown as a picture: the picture is the button, with its label beneath
// and a gold ring that frames it while it is the choice.
void PictureOption(Object* parent, const char* value, const char* buttonName, const char* labelName,
                   engine::SpriteId sprite, float x, float y, float w, float h,
                   engine::Button** button, engine::Text** label, std::function<void()> choose) {
  Object* o = addNode(parent, buttonName, x, y, w, h);
  o->addComponent<engine::Image>().setSprite(sprite);
  *button = &o->addComponent<engine::Button>();
  (*button)->addListener(std::move(choose));
  Object* ring = addNode(o, "ChoiceRing", 0, 0, w + 22, h + 22);
  auto& ringImage = ring->addComponent<engine::Image>();
  ringImage.setSprite(art::focusRing());
  ringImage.setRaycastTarget(false);
  ring->setActive(false);
  *label = addLabel(o, labelName, 0, -h / 2 - 32, w + 20, 34, 26, kUnmarked, true);
  (*label)->setText(value);
}

void BuildAdjustSpeed(Launcher& l, Object* root) {
  Object* panel = SubScreen(root, "AdjustSpeedScreenObject", "Game Speed", 520);
  l.AdjustSpeedScreenObject = panel->parent();
  addLabel(panel, "AdjustSpeedHint", 0, 140, 640, 60, 24, kCream)
      ->setText("How fast the cards move on the table.\nThe next game plays at this speed.");
  l.SpeedFactor = addLabel(panel, "SpeedFactor", 0, 56, 300, 56, 44, kGold, true);
  Object* slider = addNode(panel, "SpeedSlider", 0, -20, 540, 48);
  l.SpeedSlider = &slider->addComponent<engine::Slider>();
  l.SpeedSlider->setRange(-5, 5);
  l.SpeedSlider->setWholeNumbers(true);
  l.SpeedSlider->setValue(0, false);
  l.SpeedSlider->addValueListener([&l](float) { l.ChooseAdjustSpeed(); });
  addLabel(panel, "SpeedSlowest", -230, -72, 120, 28, 20, kCream)
      ->setText(Launcher::SpeedLabel(-5));
  addLabel(panel, "SpeedNormal", 0, -72, 120, 28, 20, kCream)->setText(Launcher::SpeedLabel(0));
  addLabel(panel, "SpeedFastest", 230, -72, 120, 28, 20, kCream)->setText(Launcher::SpeedLabel(5));
  DoneButton(l, panel);
}

void BuildWildCard(Launcher& l, Object* root) {
  Object* panel = SubScreen(root, "WildCardScreenObject", "Wild Card", 620);
  l.WildCardScreenObject = panel->parent();
  addLabel(panel, "WildCardHint", 0, 176, 640, 60, 24, kCream)
      ->setText("The wild card fits any slot.\nThe other picture cards fit none.");
  // Shown by the rank's Heart (card identities 50 to 52).
  struct {
    const char *value, *button, *label;
    engine::Button** buttonField;
    engine::Text** labelField;
    int card;
  } options[] = {
      {"Jack", "WildCardJackButton", "WildCardJackText", &l.WildCardJackButton, &l.WildCardJackText,
       50},
      {"Queen", "WildCardQueenButton", "WildCardQueenText", &l.WildCardQueenButton,
       &l.WildCardQueenText, 51},
      {"King", "WildCardKingButton", "WildCardKingText", &l.WildCardKingButton, &l.WildCardKingText,
       52},
  };
  float x = -180;
  for (auto& o : options) {
    std::string value = o.value;
    PictureOption(panel, o.value, o.button, o.label, art::cardFace(o.card), x, 20,
                  art::kCardWidth * 1.1f, art::kCardHeight * 1.1f, o.buttonField, o.labelField,
                  [&l, value] { l.ChooseWildCard(value); });
    x += 180;
  }
  DoneButton(l, panel);
}

// The five colours of the card backs or of the table cloths, side by side.
struct ColorOption {
  const char *value, *button, *label;
  engine::Button** buttonField;
  engine::Text** labelField;
  int art;  // the painter's colour number
};

void BuildColorChoice(Object* panel, ColorOption (&options)[5], engine::SpriteId (*sprite)(int),
                      float w, float h, const std::function<void(const std::string&)>& choose) {
  float x = -256;
  for (auto& o : options) {
    std::string value = o.value;
    PictureOption(panel, o.value, o.button, o.label, sprite(o.art), x, 10, w, h, o.buttonField,
                  o.labelField, [choose, value] { choose(value); });
    x += 128;
  }
}

void BuildCardBack(Launcher& l, Object* root) {
  Object* panel = SubScreen(root, "CardBackgroundScreenObject", "Card Back", 620);
  l.CardBackgroundScreenObject = panel->parent();
  addLabel(panel, "CardBackHint", 0, 186, 640, 30, 24, kCream)->setText("The back of every card.");
  ColorOption options[5] = {
      {"Blue", "CardBackBlueButton", "CardBackBlueText", &l.CardBackBlueButton, &l.CardBackBlueText,
       1},
      {"Gray", "CardBackGrayButton", "CardBackGrayText", &l.CardBackGrayButton, &l.CardBackGrayText,
       2},
      {"Green", "CardBackGreenButton", "CardBackGreenText", &l.CardBackGreenButton,
       &l.CardBackGreenText, 3},
      {"Purple", "CardBackPurpleButton", "CardBackPurpleText", &l.CardBackPurpleButton,
       &l.CardBackPurpleText, 4},
      {"Red", "CardBackRedButton", "CardBackRedText", &l.CardBackRedButton, &l.CardBackRedText, 5},
  };
  BuildColorChoice(panel, options, art::cardBack, 104, 146,
                   [&l](const std::string& v) { l.ChooseCardBack(v); });
  DoneButton(l, panel);
}

void BuildCardDeck(Launcher& l, Object* root) {
  Object* panel = SubScreen(root, "CardDeckScreenObject", "Card Faces", 700);
  l.CardDeckScreenObject = panel->parent();
  addLabel(panel, "CardDeckHint", 0, 226, 640, 60, 24, kCream)
      ->setText("The faces of the cards: the game's own\nor a deck installed on this computer.");
  l.CardDeckNameText = addLabel(panel, "CardDeckNameText", 0, 160, 600, 50, 36, kGold, true);
  l.CardDeckNameText->setFit(engine::TextFit::Shrink, 16);
  l.CardDeckCountText = addLabel(panel, "CardDeckCountText", 0, 118, 300, 30, 22, kCream);
  // An Ace, a number card and a court card of the deck shown.
  float x = -180;
  for (int card : {1, 36, 52}) {
    Object* o = addNode(panel, ("CardDeckPreview" + std::to_string(card)).c_str(), x, -10,
                        art::kCardWidth * 1.1f, art::kCardHeight * 1.1f);
    auto& image = o->addComponent<engine::Image>();
    image.setSprite(art::cardFace(card));
    image.setRaycastTarget(false);
    x += 180;
  }
  MakeButton(panel, "CardDeckPreviousButton", "Previous", -150, -160, 240, 62, 26,
             [&l] { l.StepCardDeck(-1); });
  MakeButton(panel, "CardDeckNextButton", "Next", 150, -160, 240, 62, 26,
             [&l] { l.StepCardDeck(1); });
  DoneButton(l, panel);
}

void BuildFieldColor(Launcher& l, Object* root) {
  Object* panel = SubScreen(root, "FieldColorScreenObject", "Table Color", 620);
  l.FieldColorScreenObject = panel->parent();
  addLabel(panel, "FieldColorHint", 0, 186, 640, 30, 24, kCream)
      ->setText("The cloth of the table.");
  ColorOption options[5] = {
      {"Blue", "FieldBlueButton", "FieldBlueText", &l.FieldBlueButton, &l.FieldBlueText, 1},
      {"Green", "FieldGreenButton", "FieldGreenText", &l.FieldGreenButton, &l.FieldGreenText, 2},
      {"Purple", "FieldPurpleButton", "FieldPurpleText", &l.FieldPurpleButton, &l.FieldPurpleText,
       3},
      {"Red", "FieldRedButton", "FieldRedText", &l.FieldRedButton, &l.FieldRedText, 4},
      {"Gray", "FieldGrayButton", "FieldGrayText", &l.FieldGrayButton, &l.FieldGrayText, 5},
  };
  // Swatches in the canvas's shape.
  BuildColorChoice(panel, options, art::tableCloth, 100, 160,
                   [&l](const std::string& v) { l.ChooseFieldColor(v); });
  DoneButton(l, panel);
}

// A field of the Backup Place screen under its caption.
engine::TextEntry* PlaceEntry(Object* parent, const char* name, const char* caption, float y,
                              const char* placeholder) {
  addLabel(parent, (std::string(name) + "Caption").c_str(), 0, y + 48, 600, 30, 22, kCream)
      ->setText(caption);
  return MakeEntryField(parent, name, 0, y, 600, 56, 26, placeholder);
}

void BuildBackupPlace(Launcher& l, Object* root) {
  Object* panel = SubScreen(root, "BackupPlaceScreenObject", "Backup Place", 900);
  l.BackupPlaceScreenObject = panel->parent();
  addLabel(panel, "BackupPlaceHint", 0, 320, 640, 30, 24, kCream)
      ->setText("Where Backup Scores keeps the score history.");
  float x = -220;
  for (const PlaceKind& k : kPlaceKinds) {
    const std::string kind = k.name;
    engine::Button* b = MakeButton(panel, ("Backup" + kind + "KindButton").c_str(), k.name, x, 250,
                                   200, 62, 26, [&l, kind] { l.ChooseBackupPlaceKind(kind); });
    l.*k.button = b;
    Object* ring = addNode(&b->object(), "ChoiceRing", 0, 0, 222, 84);
    auto& ringImage = ring->addComponent<engine::Image>();
    ringImage.setSprite(art::focusRing());
    ringImage.setRaycastTarget(false);
    ring->setActive(false);
    x += 220;
  }
  auto group = [panel](const char* name) {
    Object* g = addNode(panel, name, 0, 0, 700, 400);
    g->setActive(false);
    return g;
  };
  l.BackupFolderFields = group("BackupFolderFields");
  l.BackupFolderEntry = PlaceEntry(l.BackupFolderFields, "BackupFolderEntry",
                                   "Folder (a synced one carries the backup along)", 110,
                                   "Empty: the game's own folder");
  l.BackupWebDavFields = group("BackupWebDavFields");
  l.BackupUrlEntry = PlaceEntry(l.BackupWebDavFields, "BackupUrlEntry", "WebDAV Address", 110,
                                "https://cloud.example.org/dav/tenslots");
  l.BackupUserEntry = PlaceEntry(l.BackupWebDavFields, "BackupUserEntry", "User", 0, "User name");
  l.BackupPasswordEntry = PlaceEntry(l.BackupWebDavFields, "BackupPasswordEntry", "Password", -110,
                                     "Empty: keep the saved password");
  l.BackupPasswordEntry->setPassword(true);
  l.BackupHostedFields = group("BackupHostedFields");
  l.BackupTitleIdEntry = PlaceEntry(l.BackupHostedFields, "BackupTitleIdEntry",
                                    "Title Id of the hosted back-end", 110, "Title id");
  l.BackupPlaceStatusText = addLabel(panel, "BackupPlaceStatusText", 0, -220, 660, 56, 22, kGold);
  l.BackupPlaceStatusText->setFit(engine::TextFit::Shrink, 14);
  MakeButton(panel, "BackupPlaceSaveButton", "Save", 0, -300, 240, 62, 28,
             [&l] { l.SaveBackupPlace(); });
  DoneButton(l, panel);
}

void BuildPrivacy(Launcher& l, Object* root) {
  Object* panel = SubScreen(root, "PrivacyScreenObject", "Privacy", 1100);
  l.PrivacyScreenObject = panel->parent();
  TextSections(panel, "PrivacySections", PrivacySections(), 30, 640, 820);
  DoneButton(l, panel);
}

}  // namespace

void buildSettingsScreens(Launcher& launcher, engine::Object* root) {
  BuildPrivacy(launcher, root);
  BuildFieldColor(launcher, root);
  BuildCardBack(launcher, root);
  BuildCardDeck(launcher, root);
  BuildWildCard(launcher, root);
  BuildAdjustSpeed(launcher, root);
  BuildBackupPlace(launcher, root);
}

}  // namespace menus
