#include "menus/NameEntry.h"

#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "platform/PreferenceStore.h"

namespace menus {

bool IsNameCharacter(char32_t c) {
  if (c < 0x20 || c == 0x7f) return false;
  return c > 0x7f || kRefusedNameCharacters.find(static_cast<char>(c)) == std::string_view::npos;
}

char32_t nameValidation(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
  if (c >= U'A' && c <= U'Z') return c;
  return U'\0';
}

void ApplyNameRules(engine::TextEntry& field, engine::Text* hint) {
  field.setMaxLength(kNameLimit);
  field.setCharacterFilter(IsNameCharacter);
  if (hint == nullptr) return;
  // The frame of the last refusal: a paste may refuse a character and take the rest
  // in one go, and the hint must stay for it.
  auto refusedIn = std::make_shared<std::uint64_t>(~std::uint64_t{0});
  field.addRefusalListener([hint, refusedIn](char32_t) {
    hint->setText(kRefusedCharacterHint);
    *refusedIn = engine::Engine::instance().frameCount();
  });
  field.addLimitListener([hint, refusedIn] {
    const std::uint64_t now = engine::Engine::instance().frameCount();
    if (*refusedIn == now && hint->text() == kRefusedCharacterHint) return;
    hint->setText(kNameLimitHint);
    *refusedIn = now;
  });
  field.addChangeListener([hint, refusedIn](const std::string&) {
    if (*refusedIn != engine::Engine::instance().frameCount()) hint->setText("");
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
  // Stored names are read as they are, also those of earlier versions that the
  // rules of typing would not let through.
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
