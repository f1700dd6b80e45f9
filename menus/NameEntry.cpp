#include "menus/NameEntry.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "platform/PreferenceStore.h"

namespace menus {

namespace {

// The length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
std::size_t sequenceLength(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

NameField* focusedField = nullptr;

const engine::Color kIdle{255, 255, 255, 255};
const engine::Color kEditing{255, 214, 90, 255};

}  // namespace

std::size_t nameLength(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); i += sequenceLength(static_cast<unsigned char>(utf8[i])))
    ++n;
  return n;
}

TypedName typeIntoName(const std::string& name, std::string_view typed) {
  TypedName out{name, ""};
  std::size_t length = nameLength(name);
  for (std::size_t i = 0; i < typed.size();) {
    const std::size_t n =
        std::min(sequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    const std::string_view c = typed.substr(i, n);
    i += n;
    if (n == 1 && (kRefusedNameCharacters.find(c[0]) != std::string_view::npos ||
                   static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7f)) {
      if (static_cast<unsigned char>(c[0]) >= 0x20) out.hint = kRefusedCharacterHint;
      continue;
    }
    if (length >= kNameLimit) {
      out.hint = kNameLimitHint;
      continue;
    }
    out.name.append(c);
    ++length;
  }
  return out;
}

void NameField::awake() {
  label_ = object().getComponentInChildren<engine::Text>();
  show();
}

void NameField::onDestroy() {
  if (focusedField == this) focusedField = nullptr;
}

void NameField::setText(std::string text) {
  text_ = std::move(text);
  show();
}

bool NameField::focused() const { return focusedField == this; }

void NameField::focus() {
  NameField* before = focusedField;
  focusedField = this;
  if (before != nullptr && before != this) before->show();
  show();
}

void NameField::blur() {
  if (focusedField != this) return;
  focusedField = nullptr;
  show();
}

void NameField::show() {
  if (label_ == nullptr) return;
  label_->setText(text_);
  label_->setColor(focused() ? kEditing : kIdle);
}

void NameField::changed() {
  show();
  if (onChange_) onChange_(text_);
}

void NameField::update() {
  if (!focused()) return;
  if (engine::Input::keyDown(engine::Key::Return) || engine::Input::keyDown(engine::Key::Escape)) {
    blur();
    return;
  }
  if (engine::Input::keyDown(engine::Key::Backspace) && !text_.empty()) {
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    if (onHint_) onHint_("");
    changed();
  }
  const std::string& typed = engine::Input::textInput();
  if (typed.empty()) return;
  TypedName t = typeIntoName(text_, typed);
  if (onHint_) onHint_(t.hint);
  if (t.name != text_) {
    text_ = std::move(t.name);
    changed();
  }
}

void NameBinder::awake() {
  NameField* field = object().getComponent<NameField>();
  if (field == nullptr) return;
  field->onChange([this](const std::string& value) { SetPlayerName(value); });
  auto& prefs = platform::prefs();
  if (!prefs.hasKey(playerNamePrefKey)) return;
  // Stored names are read as they are, also those of earlier versions that the
  // rules of typing would not give.
  *name_ = prefs.getString(playerNamePrefKey);
  field->setText(*name_);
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
