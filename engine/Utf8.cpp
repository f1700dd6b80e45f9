/*
 * Converts between UTF-8 bytes and code points and steps through text by character. The other
 * readers rest on decode, which moves its index on by at least one byte even over broken input, so
 * loops over it end. The index passed to it must lie inside the text.
 */
#include "engine/Utf8.h"

namespace engine::utf8 {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

char32_t decode(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
  // E2 82 AC starts as 0x2, then becomes 0x82 and 0x20AC.
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || !continuation(static_cast<unsigned char>(s[i + k]))) {
      // Only the lead byte is given up, so a character starting right after a broken sequence is
      // still read.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  i += static_cast<std::size_t>(extra) + 1;
  // Overlong forms, surrogates and values past the Unicode range are consumed whole as one U+FFFD.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) decode(s, i);
  return n;
}

std::size_t previous(std::string_view s, std::size_t i) {
  if (i > s.size()) i = s.size();
  if (i == 0) return 0;
  std::size_t j = i - 1;
  // Back over continuation bytes, at most three, to the lead byte.
  for (int k = 0; k < 3 && j > 0 && continuation(static_cast<unsigned char>(s[j])); ++k) --j;
  std::size_t probe = j;
  decode(s, probe);
  return probe == i ? j : i - 1;  // a stray continuation byte counts alone
}

std::size_t next(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  decode(s, i);
  return i;
}

std::size_t offsetOf(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) decode(s, i);
  return i;
}

}  // namespace engine::utf8
