// The reading direction of text: which way a line reads, its stretches of one
// direction in display order (ICU's bidirectional algorithm), and the script of a
// stretch, for the back-end that shapes and draws the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// Whether the text reads from right to left: its first letter of a strong direction
// is Arabic, Hebrew or of another right-to-left script.
bool readsRightToLeft(std::string_view utf8);

// A stretch of a line in one direction, as byte offsets; its text is in reading order.
struct DirectionStretch {
  std::size_t begin, end;
  bool rightToLeft;
};
// The line's stretches in display order from left to right: one left-to-right
// stretch for a line without right-to-left text.
std::vector<DirectionStretch> displayStretches(std::string_view utf8);

// The ISO 15924 code of the script of the first character in the text that has one
// of its own (not punctuation, digits or combining marks), into `code`; "Zzzz" when
// none has.
void scriptCode(std::string_view utf8, char (&code)[5]);

}  // namespace engine
