#include "scores/NumberFormat.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Culture.h"
#include "platform/Log.h"

namespace Utilities {

namespace {

icu::Locale CultureLocale(platform::CultureCategory category) {
  const std::string id = platform::cultureLocale(category);
  return id.empty() ? icu::Locale::getRoot() : icu::Locale(id.c_str());
}

std::string Format(const icu::number::LocalizedNumberFormatter& formatter, double value) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
  if (U_FAILURE(status)) {
    platform::logLine(std::string("number format: ") + u_errorName(status));
    return std::to_string(value);
  }
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// Fixed point with `decimals` decimals, halves rounded away from zero; grouped (N) or
// not (F).
std::string Fixed(double value, int decimals, bool grouped) {
  const auto formatter =
      icu::number::NumberFormatter::withLocale(CultureLocale(platform::CultureCategory::Numeric))
          .precision(icu::number::Precision::fixedFraction(decimals))
          .roundingMode(UNUM_ROUND_HALFUP)
          .grouping(grouped ? UNUM_GROUPING_ON_ALIGNED : UNUM_GROUPING_OFF);
  return Format(formatter, value);
}

// The culture's currency form with 2 decimals.
std::string Currency(double value) {
  const icu::Locale locale = CultureLocale(platform::CultureCategory::Monetary);
  UErrorCode status = U_ZERO_ERROR;
  UChar code[4] = {};
  ucurr_forLocale(locale.getName(), code, 4, &status);
  if (U_FAILURE(status) || code[0] == 0) {
    code[0] = u'X', code[1] = u'X', code[2] = u'X';  // no currency: the generic sign
  }
  status = U_ZERO_ERROR;
  const icu::CurrencyUnit unit(code, status);
  const auto formatter = icu::number::NumberFormatter::withLocale(locale)
                             .unit(unit)
                             .precision(icu::number::Precision::fixedFraction(2))
                             .roundingMode(UNUM_ROUND_HALFUP)
                             .grouping(UNUM_GROUPING_ON_ALIGNED);
  return Format(formatter, value);
}

// "$" and the text. (Put in front rather than concatenated: GCC 12 at -O3 warns
// wrongly about an overlapping copy in `"$" + text`.)
std::string Dollar(std::string text) {
  text.insert(0, 1, '$');
  return text;
}

// The value in the scientific style with 6 decimals and a signed exponent of at
// least three digits ("1.234568E+006"), halves rounded away from zero as in the other
// styles. Written in the root locale, whose digits and symbols are read back below.
std::string Scientific(double value) {
  const auto formatter =
      icu::number::NumberFormatter::withLocale(icu::Locale::getRoot())
          .notation(
              icu::number::Notation::scientific().withMinExponentDigits(3).withExponentSignDisplay(
                  UNUM_SIGN_ALWAYS))
          .precision(icu::number::Precision::fixedFraction(6))
          .roundingMode(UNUM_ROUND_HALFUP)
          .grouping(UNUM_GROUPING_OFF);
  return Format(formatter, value);
}

bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "$" + the value scaled to its thousand (1 to 999.x) with `decimals` decimals + the
// suffix of that thousand. The mantissa and exponent are those of the value written
// with 7 significant digits, so 999,999.9 counts as 1.000000 times 10 to the 6.
std::string Abbreviated(double value, int decimals) {
  const std::string text = Scientific(value);
  // text is "d.ddddddE+ddd".
  const std::string_view view(text);
  if (view.size() < 13 || view[1] != '.' || view[8] != 'E' || view[9] != '+' ||
      !IsDigits(view.substr(0, 1)) || !IsDigits(view.substr(2, 6)) || !IsDigits(view.substr(10)))
    return Dollar(Fixed(value, decimals, false));
  std::int32_t digits = text[0] - '0';
  for (int i = 2; i < 8; ++i) digits = digits * 10 + (text[i] - '0');
  int exponent = 0;
  std::from_chars(text.data() + 10, text.data() + text.size(), exponent);

  const float mantissa = static_cast<float>(digits / 1e6);
  const auto index = static_cast<std::size_t>(std::floor(static_cast<float>(exponent + 3) / 3.0f));
  float power = 1.0f;
  for (int i = 0; i < exponent % 3; ++i) power *= 10.0f;
  const float scaled = mantissa * power;
  return Dollar(Fixed(scaled, decimals, false) + names()[index - 1]);
}

// Values that are not numbers or infinite have no thousand: they stay in the style's
// plain form.
bool Abbreviates(double value, double threshold) {
  return std::isfinite(value) && value >= threshold;
}

}  // namespace

const std::array<std::string, 681>& names() {
  static const std::array<std::string, 681> table = [] {
    std::array<std::string, 681> t;
    // One letter each, filled in rather than copied from literals: GCC 12 at -O3 warns
    // wrongly about overlapping copies for the latter.
    const char shortScale[] = {'K', 'M', 'B', 'T'};
    for (int i = 0; i < 4; ++i) t[1 + i].assign(1, shortScale[i]);
    for (int first = 0; first < 26; ++first)
      for (int second = 0; second < 26; ++second)
        t[5 + 26 * first + second] = {static_cast<char>('a' + first),
                                      static_cast<char>('a' + second)};
    return t;
  }();
  return table;
}

std::string Pluralize(std::int64_t inputNumber, const std::string& singleWord,
                      const std::string& multipleWord) {
  return inputNumber == 1 ? singleWord : multipleWord;
}

std::string ToNormalString(double dummyValue) {
  if (dummyValue == 0) return "$0.00";
  if (!Abbreviates(dummyValue, 1e6)) return Dollar(Fixed(dummyValue, 2, true));
  return Abbreviated(dummyValue, 3);
}

std::string ToShortString(double dummyValue) {
  if (dummyValue == 0) return "$0";
  if (!Abbreviates(dummyValue, 1e3)) return Currency(dummyValue);
  return Abbreviated(dummyValue, 1);
}

std::string ToTruncString(double dummyValue) {
  if (dummyValue == 0) return "0";
  if (!Abbreviates(dummyValue, 1e6)) return Dollar(Fixed(dummyValue, 0, true));
  return Abbreviated(dummyValue, 0);
}

}  // namespace Utilities
