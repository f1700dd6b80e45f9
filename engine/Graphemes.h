// Characters as a reader sees them (ICU's grapheme clusters): a letter with its
// accents, a flag, an emoji joined from several, a Hangul syllable from its jamo.
// The caret steps and the text is cut by these, never inside one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::graphemes {

// Byte offset of the character boundary after / before byte offset i (clamped to
// the text).
std::size_t next(std::string_view utf8, std::size_t i);
std::size_t previous(std::string_view utf8, std::size_t i);
// Every boundary from 0 to the text's size, in order.
std::vector<std::size_t> boundaries(std::string_view utf8);

}  // namespace engine::graphemes
