#include "platform/DateText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/Culture.h"
#include "platform/Log.h"

namespace platform {

namespace {

icu::Locale timeLocale() {
  // The C and POSIX locales write dates in English, as the C library does; ICU's
  // root would give "2026 M12 17, Thu".
  const std::string id = cultureLocale(CultureCategory::Time);
  return icu::Locale(id.empty() ? "en_US_POSIX" : id.c_str());
}

icu::UnicodeString patternOf(icu::DateFormat* format) {
  icu::UnicodeString pattern;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format)) simple->toPattern(pattern);
  return pattern;
}

icu::UnicodeString pattern(const icu::Locale& locale) {
  // The full date and the medium time (hours, minutes and seconds without the zone)
  // joined by a space: the long date followed by the long time, without the word
  // ("at", "um") that the culture's own date-time glue would put between them.
  std::unique_ptr<icu::DateFormat> date(
      icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
  std::unique_ptr<icu::DateFormat> time(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  icu::UnicodeString datePattern = patternOf(date.get());
  icu::UnicodeString timePattern = patternOf(time.get());
  if (datePattern.isEmpty()) datePattern = u"EEEE, MMMM d, y";
  if (timePattern.isEmpty()) timePattern = u"HH:mm:ss";
  return datePattern + u" " + timePattern;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormat() {
  const icu::Locale locale = timeLocale();
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern(locale), locale, status);
  if (U_FAILURE(status)) {
    logLine(std::string("date: no full date pattern for the culture (") + u_errorName(status) +
            ")");
    return nullptr;
  }
  return format;
}

}  // namespace

std::string fullDateTimePattern() {
  std::string out;
  pattern(timeLocale()).toUTF8String(out);
  return out;
}

std::string formatFullDateTime(Moment when) {
  std::unique_ptr<icu::SimpleDateFormat> format = makeFormat();
  if (!format) return "";
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
  icu::UnicodeString text;
  format->format(static_cast<UDate>(ms.count()), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::optional<Moment> parseFullDateTime(std::string_view text) {
  std::unique_ptr<icu::SimpleDateFormat> format = makeFormat();
  if (!format) return std::nullopt;
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition position(0);
  const UDate when = format->parse(input, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() == 0) return std::nullopt;
  // The whole text must be the date: a prefix that happens to parse is not one.
  for (int32_t i = position.getIndex(); i < input.length(); ++i)
    if (!u_isUWhiteSpace(input.char32At(i))) return std::nullopt;
  return Moment(std::chrono::milliseconds(static_cast<long long>(when)));
}

}  // namespace platform
