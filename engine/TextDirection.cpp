/*
 * Answers questions of reading direction and script by decoding UTF-8 one character at a time and
 * asking ICU about each. For display order, a line is first scanned for right-to-left characters
 * and returned whole if it has none. Otherwise it is converted to UTF-16 for ICU's bidirectional
 * algorithm, and the resulting runs are mapped back to byte offsets, so callers deal only in
 * UTF-8.
 */
#include "engine/TextDirection.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/Utf8.h"

namespace engine {
namespace {

// Whether a character makes the line's order depend on direction: a right-to-left
// letter or a control that starts right-to-left text.
bool startsRightToLeft(char32_t c) {
  switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool readsRightToLeft(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    switch (u_charDirection(static_cast<UChar32>(utf8::decode(utf8, i)))) {
      case U_LEFT_TO_RIGHT:
        return false;
      case U_RIGHT_TO_LEFT:
      case U_RIGHT_TO_LEFT_ARABIC:
        return true;
      // Digits, spaces and punctuation do not decide the direction; decode has already moved i
      // past them.
      default:
        break;
    }
  }
  return false;
}

std::vector<DirectionStretch> displayStretches(std::string_view line) {
  std::vector<DirectionStretch> out;
  // Most lines have no right-to-left text: one stretch, no reordering.
  bool any = false;
  for (std::size_t i = 0; i < line.size() && !any;) {
    // ASCII holds no right-to-left character, so its bytes are skipped without a decode or an ICU
    // lookup.
    if (static_cast<unsigned char>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    any = startsRightToLeft(utf8::decode(line, i));
  }
  if (!any) {
    out.push_back({0, line.size(), false});
    return out;
  }
  // ICU works in UTF-16: remember where each of its units starts in the line.
  std::u16string units;
  std::vector<std::size_t> byteOf;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t start = i;
    char32_t c = utf8::decode(line, i);
    if (c > 0xFFFF) {
      // A surrogate pair: 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset. U+1F600
      // gives 0xD83D and 0xDE00. Both halves map to the same byte, keeping byteOf in step with
      // units.
      units.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
      byteOf.push_back(start);
      byteOf.push_back(start);
    } else {
      units.push_back(static_cast<char16_t>(c));
      byteOf.push_back(start);
    }
  }
  // A closing entry, so that a run reaching the last unit finds its end at start + length.
  byteOf.push_back(line.size());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(
      ubidi_openSized(static_cast<int32_t>(units.size()), 0, &status), &ubidi_close);
  if (bidi && U_SUCCESS(status))
    ubidi_setPara(bidi.get(), units.data(), static_cast<int32_t>(units.size()), UBIDI_DEFAULT_LTR,
                  nullptr, &status);
  int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
  if (!bidi || U_FAILURE(status) || count <= 0) {
    out.push_back({0, line.size(), false});  // drawn in reading order, as before
    return out;
  }
  for (int32_t k = 0; k < count; ++k) {
    int32_t start = 0, length = 0;
    // Runs are numbered from left to right on screen, while start and length count units in
    // reading order. For "ab" and two Hebrew letters byteOf is 0, 1, 2, 4, 6, and the runs become
    // bytes 0 to 2 and 2 to 6.
    UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), k, &start, &length);
    if (length <= 0) continue;
    out.push_back({byteOf[static_cast<std::size_t>(start)],
                   byteOf[static_cast<std::size_t>(start + length)], dir == UBIDI_RTL});
  }
  return out;
}

void scriptCode(std::string_view utf8, char (&code)[5]) {
  std::memcpy(code, "Zzzz", 5);
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = utf8::decode(utf8, i);
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED ||
        script == USCRIPT_UNKNOWN)
      continue;
    const char* name = uscript_getShortName(script);
    // Five bytes take the terminating zero along; a name of another length leaves "Zzzz".
    if (name && std::strlen(name) == 4) std::memcpy(code, name, 5);
    return;
  }
}

}  // namespace engine
