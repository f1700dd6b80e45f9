// The players' names as they are typed: the entry field of the main screen, the
// rules a typed name follows, and the binders that store a name as it changes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace menus {

// A typed name holds at most this many characters (code points), and none of the
// separators of the score lists ("|", "~") and of the cloud record ("%", "&").
inline constexpr std::size_t kNameLimit = 20;
inline constexpr std::string_view kRefusedNameCharacters = "|~%&";
inline constexpr const char* kRefusedCharacterHint = "Names cannot hold | ~ % or &";
inline constexpr const char* kNameLimitHint = "Names hold at most 20 characters";

// What typing `typed` after `name` gives: the accepted characters appended up to
// the limit. hint: empty when everything was taken, else the line saying why not.
struct TypedName {
  std::string name;
  std::string hint;
};
TypedName typeIntoName(const std::string& name, std::string_view typed);
std::size_t nameLength(std::string_view utf8);  // code points

// A one-line text entry for a name: a click gives it the keyboard, typed text goes
// in through the name rules, Backspace takes the last character, Return or Escape
// or a click elsewhere ends the editing. Stored names are shown as they are.
class NameField : public engine::Component {
 public:
  const std::string& text() const { return text_; }
  // Sets the text without a change event (the launcher's own writes).
  void setText(std::string text);
  bool focused() const;
  void focus();
  void blur();
  // Each change the player makes; the hint of a refused key, "" once typing goes on.
  void onChange(std::function<void(const std::string&)> fn) { onChange_ = std::move(fn); }
  void onHint(std::function<void(const std::string&)> fn) { onHint_ = std::move(fn); }

  void awake() override;
  void update() override;
  void onDestroy() override;
  bool receivesClicks() const override { return true; }
  void onPointerClick() override { focus(); }

 private:
  void show();
  void changed();
  std::string text_;
  engine::Text* label_ = nullptr;
  std::function<void(const std::string&)> onChange_, onHint_;
};

// The binders on the two name fields: at scene start a stored name fills the field
// and becomes the launcher's current name; each change is stored and flushed.
class NameBinder : public engine::Component {
 public:
  void awake() override;
  void SetPlayerName(const std::string& value);

 protected:
  NameBinder(const char* key, std::string* name, bool* updated)
      : playerNamePrefKey(key), name_(name), updated_(updated) {}
  const char* const playerNamePrefKey;

 private:
  std::string* name_;
  bool* updated_;
};

class PlayerName : public NameBinder {
 public:
  PlayerName();
};

class GuestName : public NameBinder {
 public:
  GuestName();
};

}  // namespace menus
