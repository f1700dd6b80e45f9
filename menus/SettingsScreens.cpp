// The settings sub-screens: their panels and the operations their buttons call.
// Each choice goes straight into the preference store, where the table reads it
// when the next game begins.
#include <array>
#include <cmath>
#include <string>

#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"
#include "platform/PreferenceStore.h"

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

// Every option pressable with a white label, then the one equal to `value` (exact
// comparison) marked: not pressable, its label yellow. A value that names no
// option marks nothing.
template <std::size_t N>
void MarkChoice(Launcher& l, const ChoiceScreen<N>& screen, const std::string& value) {
  for (const Option& o : screen.options) {
    if (auto* b = l.*o.button) b->setInteractable(true);
    if (auto* t = l.*o.label) t->setColor(kUnmarked);
  }
  for (const Option& o : screen.options) {
    if (value != o.value) continue;
    if (auto* b = l.*o.button) b->setInteractable(false);
    if (auto* t = l.*o.label) t->setColor(kMarked);
  }
}

template <std::size_t N>
void OpenChoiceScreen(Launcher& l, const ChoiceScreen<N>& screen) {
  l.DisplaySettingScreen(screen.screenName);
  auto& prefs = platform::prefs();
  // A first visit stores the default, so the table and this screen agree on it.
  if (!prefs.hasKey(screen.key)) prefs.setString(screen.key, screen.defaultValue);
  MarkChoice(l, screen, prefs.getString(screen.key, screen.defaultValue));
}

// Stored even when it names no option; the store is flushed with the next write
// that flushes (the speed, a recorded game), or when the program ends.
template <std::size_t N>
void Choose(Launcher& l, const ChoiceScreen<N>& screen, const std::string& selection) {
  platform::prefs().setString(screen.key, selection);
  MarkChoice(l, screen, selection);
}

}  // namespace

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

namespace menus {

void buildSettingsScreens(Launcher&, engine::Object*) {}

}  // namespace menus
