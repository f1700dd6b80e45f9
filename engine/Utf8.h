// UTF-8 helpers for editing and fitting text by whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point starting at byte i (i moved past it); U+FFFD for a malformed byte.
char32_t decode(std::string_view s, std::size_t& i);
void append(std::string& out, char32_t c);
std::size_t length(std::string_view s);  // in code points
// Byte offset of the code point before / after byte offset i (clamped to the text).
std::size_t previous(std::string_view s, std::size_t i);
std::size_t next(std::string_view s, std::size_t i);
// Byte offset of the n-th code point (the text's size when it has fewer).
std::size_t offsetOf(std::string_view s, std::size_t n);

}  // namespace engine::utf8
