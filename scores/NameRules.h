// The rules every player name follows, whether typed, given on the command line or
// read back from the store: at most 20 characters, none of the separators of the
// score lists and of the cloud record, no control characters, and UTF-8 text.
#pragma once

#include <cstddef>
#include <string_view>

namespace Utilities {

// Characters are code points: a letter with a combining accent counts as two, as
// the entry fields count them.
inline constexpr std::size_t kNameLimit = 20;
// "|" and "~" join the score lists and pairings, "%" and "&" the cloud record.
inline constexpr std::string_view kNameSeparators = "|~%&";

inline constexpr const char* kSeparatorHint = "Names cannot hold | ~ % or &";
inline constexpr const char* kNameLimitHint = "Names hold at most 20 characters";
inline constexpr const char* kControlCharacterHint = "Names cannot hold control characters";
inline constexpr const char* kMalformedNameHint = "Names cannot hold unreadable characters";

enum class NameFault { None, Separator, Control, Malformed, TooLong };

// Control characters: the C0 and C1 controls and DEL, the line and paragraph
// separators, and the bidirectional embeddings, overrides and isolates, which
// reorder the text that follows a name on its line (a score row, the status line).
// The left-to-right and right-to-left marks and the zero-width joiners stay: they
// have no reach beyond themselves and some scripts and emoji need them.
bool IsNameControl(char32_t c);
// A character a name may hold: neither a separator nor a control character, nor
// the replacement character U+FFFD, which stands for bytes that were not UTF-8.
bool IsNameCharacter(char32_t c);
// The rule a name breaks: that of its first refused character, else its length;
// None when it follows them all. A blank name follows them (see IsBlankName).
NameFault CheckName(std::string_view name);
// What the player is told of a fault ("" for None), and of a refused character.
const char* NameHint(NameFault fault);
const char* RefusedCharacterHint(char32_t c);
// Unset, empty or white space only, of any kind Unicode counts (a no-break or an
// ideographic space, as many input methods give for Space).
bool IsBlankName(std::string_view name);
// A name a game can be played under: not blank and following the rules.
bool IsPlayableName(std::string_view name);

}  // namespace Utilities
