/*
 * Judges a name one code point at a time and turns a broken rule into the text shown to the
 * player. CharacterFault holds the rules for a single character, and CheckName, IsNameCharacter
 * and RefusedCharacterHint rest on it, so single characters and whole names are judged alike.
 * Blankness is a separate test, joined with the rules in IsPlayableName.
 */
#include "scores/NameRules.h"

#include <unicode/uchar.h>

#include "engine/Utf8.h"

namespace Utilities {

bool IsNameControl(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

namespace {

// The rule a single character breaks, None for one a name may hold.
NameFault CharacterFault(char32_t c) {
  if (IsNameControl(c)) return NameFault::Control;
  // The decoder's answer for a malformed byte; a name holding it was not text.
  if (c == 0xfffd) return NameFault::Malformed;
  // The range test must come first because the cast drops the high bits: U+017C would become 0x7C,
  // which is "|", and be refused.
  if (c < 0x80 && kNameSeparators.find(static_cast<char>(c)) != std::string_view::npos)
    return NameFault::Separator;
  return NameFault::None;
}

}  // namespace

bool IsNameCharacter(char32_t c) { return CharacterFault(c) == NameFault::None; }

const char* RefusedCharacterHint(char32_t c) { return NameHint(CharacterFault(c)); }

NameFault CheckName(std::string_view name) {
  std::size_t characters = 0;
  // decode moves i past the character it read, so the count is of code points: ten two-byte
  // letters count as 10, not 20.
  for (std::size_t i = 0; i < name.size(); ++characters)
    if (const NameFault fault = CharacterFault(engine::utf8::decode(name, i));
        fault != NameFault::None)
      return fault;
  // Length is judged last, so a 25-character name holding "|" reports Separator.
  return characters > kNameLimit ? NameFault::TooLong : NameFault::None;
}

const char* NameHint(NameFault fault) {
  switch (fault) {
    case NameFault::None:
      return "";
    case NameFault::Separator:
      return kSeparatorHint;
    case NameFault::Control:
      return kControlCharacterHint;
    case NameFault::Malformed:
      return kMalformedNameHint;
    case NameFault::TooLong:
      return kNameLimitHint;
  }
  return "";
}

bool IsBlankName(std::string_view name) {
  for (std::size_t i = 0; i < name.size();)
    if (!u_isUWhiteSpace(static_cast<UChar32>(engine::utf8::decode(name, i)))) return false;
  // An empty name never enters the loop and so counts as blank.
  return true;
}

bool IsPlayableName(std::string_view name) {
  return !IsBlankName(name) && CheckName(name) == NameFault::None;
}

}  // namespace Utilities
