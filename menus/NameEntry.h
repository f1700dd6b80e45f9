// The players' names as they are typed: the entry fields that apply the name rules
// (scores/NameRules.h) to each typing, and the binders that store a name as it changes.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Object;
class Text;
class TextEntry;
}  // namespace engine

namespace menus {

// A stricter filter that no field uses: a to z come back as A to Z, A to Z as they
// are, and every other character as U+0000, a refusal.
char32_t nameValidation(char32_t c);
// Gives a name field its rules; a refused character or one past the limit shows
// the hint in `hint` (that of the first refused character when a paste meets both),
// which the next accepted change clears.
void ApplyNameRules(engine::TextEntry& field, engine::Text* hint);
// The field's text set by the launcher itself (no change event).
void SetNameFieldText(engine::Object* fieldObject, const std::string& text);

// The binders on the two name fields: at scene start a stored name fills the field
// and becomes the launcher's current name (as it is: the launcher refuses to play
// under one that breaks the rules); each change is stored and flushed.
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
