#include "menus/NameEntry.h"

#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "platform/PreferenceStore.h"
#include "scores/NameRules.h"

namespace menus {

char32_t nameValidation(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
  if (c >= U'A' && c <= U'Z') return c;
  return U'\0';
}

void ApplyNameRules(engine::TextEntry& field, engine::Text* hint) {
  field.setMaxLength(Utilities::kNameLimit);
  field.setCharacterFilter(Utilities::IsNameCharacter);
  if (hint == nullptr) return;
  // The frame of the last refusal, and whether a character was refused: a paste may
  // refuse a character and take the rest in one go, and its hint must stay for it.
  struct Refusal {
    std::uint64_t frame = ~std::uint64_t{0};
    bool character = false;
  };
  auto last = std::make_shared<Refusal>();
  field.addRefusalListener([hint, last](char32_t c) {
    hint->setText(Utilities::RefusedCharacterHint(c));
    *last = {engine::Engine::instance().frameCount(), true};
  });
  field.addLimitListener([hint, last] {
    const std::uint64_t now = engine::Engine::instance().frameCount();
    if (last->frame == now && last->character) return;
    hint->setText(Utilities::kNameLimitHint);
    *last = {now, false};
  });
  field.addChangeListener([hint, last](const std::string&) {
    if (last->frame != engine::Engine::instance().frameCount()) hint->setText("");
  });
}

void SetNameFieldText(engine::Object* fieldObject, const std::string& text) {
  if (fieldObject == nullptr) return;
  // The refresh after each typed character writes back what the field holds: leave
  // it, and the caret where the player put it, alone.
  auto* field = fieldObject->getComponent<engine::TextEntry>();
  if (field != nullptr && field->text() != text) field->setText(text, false);
}

void NameBinder::awake() {
  auto* field = object().getComponent<engine::TextEntry>();
  if (field == nullptr) return;
  field->addChangeListener([this](const std::string& value) { SetPlayerName(value); });
  auto& prefs = platform::prefs();
  if (!prefs.hasKey(playerNamePrefKey)) return;
  // Stored names are read as they are, also those of earlier versions or edited
  // stores that break the rules: the player sees the name and why it cannot play, and
  // what the player types instead replaces it.
  *name_ = prefs.getString(playerNamePrefKey);
  field->setText(*name_, false);
  *updated_ = true;
}

void NameBinder::SetPlayerName(const std::string& value) {
  auto& prefs = platform::prefs();
  prefs.setString(playerNamePrefKey, value);
  prefs.flush();
  *name_ = value;
  *updated_ = true;
}

PlayerName::PlayerName()
    : NameBinder("PlayerName", &Launcher::hostNickName, &Launcher::updatedHostNickName) {}

GuestName::GuestName()
    : NameBinder("GuestName", &Launcher::guestNickName, &Launcher::updatedGuestNickName) {}

}  // namespace menus
