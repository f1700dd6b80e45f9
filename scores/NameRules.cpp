#include "scores/NameRules.h"

#include <unicode/uchar.h>

#include "engine/Utf8.h"

namespace Utilities {

bool IsNameControl(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool IsNameCharacter(char32_t c) {
  if (IsNameControl(c)) return false;
  return c > 0x7f || kNameSeparators.find(static_cast<char>(c)) == std::string_view::npos;
}

const char* RefusedCharacterHint(char32_t c) {
  return IsNameControl(c) ? kControlCharacterHint : kSeparatorHint;
}

NameFault CheckName(std::string_view name) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++characters) {
    const std::size_t at = i;
    const char32_t c = engine::utf8::decode(name, i);
    // The decoder answers U+FFFD for a malformed byte; a real U+FFFD takes three.
    if (c == 0xfffd && name.substr(at, i - at) != "\xEF\xBF\xBD") return NameFault::Malformed;
    if (!IsNameCharacter(c)) return IsNameControl(c) ? NameFault::Control : NameFault::Separator;
  }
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
  return true;
}

bool IsPlayableName(std::string_view name) {
  return !IsBlankName(name) && CheckName(name) == NameFault::None;
}

}  // namespace Utilities
