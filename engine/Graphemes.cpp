/*
 * Finds character boundaries by pointing one shared ICU iterator at the text for the length of a
 * call. Each function wraps its text in an Over, asks the iterator for a boundary, and steps by
 * code points instead when ICU gives none. Because the iterator is shared, a second Over must not
 * be made while the first is still being used.
 */
#include "engine/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "engine/Utf8.h"

namespace engine::graphemes {
namespace {

// One character break iterator for the process, set to each text in turn (the text
// is measured and edited on the main thread only).
UBreakIterator* iterator() {
  // Opened on first use and never closed; a failed open is kept as null and not tried again.
  static UBreakIterator* it = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* b = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
      if (b) ubrk_close(b);
      return static_cast<UBreakIterator*>(nullptr);
    }
    return b;
  }();
  return it;
}

// The iterator over `text`, or nullptr (then code points serve).
class Over {
 public:
  explicit Over(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    it_ = iterator();
    if (!it_) return;
    // ICU reads the UTF-8 in place and counts in bytes, so its offsets need no conversion, but the
    // text must outlive this object.
    ut_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_SUCCESS(status)) ubrk_setUText(it_, ut_, &status);
    if (U_FAILURE(status)) it_ = nullptr;
  }
  ~Over() {
    if (ut_) utext_close(ut_);
  }
  Over(const Over&) = delete;
  Over& operator=(const Over&) = delete;
  UBreakIterator* get() const { return it_; }

 private:
  UBreakIterator* it_ = nullptr;
  UText* ut_ = nullptr;
};

}  // namespace

std::size_t next(std::string_view utf8, std::size_t i) {
  if (i >= utf8.size()) return utf8.size();
  Over over(utf8);
  if (!over.get()) return utf8::next(utf8, i);
  const int32_t at = ubrk_following(over.get(), static_cast<int32_t>(i));
  return at == UBRK_DONE ? utf8.size() : static_cast<std::size_t>(at);
}

std::size_t previous(std::string_view utf8, std::size_t i) {
  if (i == 0) return 0;
  if (i > utf8.size()) i = utf8.size();
  Over over(utf8);
  if (!over.get()) return utf8::previous(utf8, i);
  const int32_t at = ubrk_preceding(over.get(), static_cast<int32_t>(i));
  return at == UBRK_DONE ? 0 : static_cast<std::size_t>(at);
}

std::vector<std::size_t> boundaries(std::string_view utf8) {
  std::vector<std::size_t> out{0};
  Over over(utf8);
  if (!over.get()) {
    for (std::size_t i = 0; i < utf8.size();) out.push_back(i = utf8::next(utf8, i));
    return out;
  }
  // Starts after 0, which is already in the list. An "e" with a two-byte combining accent, then
  // "x", gives 0, 3, 4.
  for (int32_t at = ubrk_following(over.get(), 0); at != UBRK_DONE;
       at = ubrk_following(over.get(), at))
    out.push_back(static_cast<std::size_t>(at));
  // Empty text ends here with the single boundary 0, not two.
  if (out.back() != utf8.size()) out.push_back(utf8.size());
  return out;
}

}  // namespace engine::graphemes
