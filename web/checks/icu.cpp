// ICU with its cut data file: numbers, currency and dates in the kept cultures, their
// collation tailorings, time zones and grapheme clusters. A culture whose data was cut
// away would fall back to the root and give other texts than these.
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/putil.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uclean.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Compares texts made by ICU with fixed expected ones and counts the mismatches here. The helpers
// return UTF-8 text, and most return ICU's error name in its place when a call fails, so a failure
// shows up as an ordinary mismatch. main points ICU at its data before u_init and sets the default
// time zone before the first date, because the date helpers take the zone from there. The exit
// code is 1 if anything was counted.
int failures = 0;

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

void Expect(const char* what, const std::string& got, const std::string& want) {
  const bool ok = got == want;
  // Only counts, so one run reports every mismatch instead of stopping at the first.
  if (!ok) ++failures;
  std::printf("%s %s: \"%s\"%s%s%s\n", ok ? "ok  " : "FAIL", what, got.c_str(),
              ok ? "" : " (want \"", ok ? "" : want.c_str(), ok ? "" : "\")");
}

std::string Grouped(const char* locale, double value) {
  UErrorCode status = U_ZERO_ERROR;
  // One status passes through the chain and is read once at the end. The fixed fraction pads as
  // well as rounds: 1234567.5 ends in "50" after the decimal sign.
  auto text = icu::number::NumberFormatter::withLocale(icu::Locale(locale))
                  .precision(icu::number::Precision::fixedFraction(2))
                  .formatDouble(value, status)
                  .toString(status);
  return U_SUCCESS(status) ? Utf8(text) : u_errorName(status);
}

std::string Currency(const char* locale, double value) {
  UErrorCode status = U_ZERO_ERROR;
  // Room for a three-letter ISO code and its terminating zero.
  UChar code[4] = {};
  // The locale's region picks the currency, so a locale without one, such as plain "en", gives an
  // error name here.
  ucurr_forLocale(locale, code, 4, &status);
  if (U_FAILURE(status)) return u_errorName(status);
  // The fixed two decimals override the currency's own number of digits: yen normally has none,
  // yet 1000 in ja_JP comes out with ".00".
  auto text = icu::number::NumberFormatter::withLocale(icu::Locale(locale))
                  .unit(icu::CurrencyUnit(code, status))
                  .precision(icu::number::Precision::fixedFraction(2))
                  .formatDouble(value, status)
                  .toString(status);
  return U_SUCCESS(status) ? Utf8(text) : u_errorName(status);
}

// Whether `a` sorts before `b` in the locale's order: "<", ">" or "=".
std::string Order(const char* locale, const char* a, const char* b) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale(locale), status));
  if (U_FAILURE(status)) return u_errorName(status);
  const UCollationResult r = collator->compareUTF8(a, b, status);
  return r == UCOL_LESS ? "<" : r == UCOL_GREATER ? ">" : "=";
}

// The full date and the medium time of `when`, as the game shows a backup's time, and
// whether parsing the text gives `when` back.
std::string FullDateTime(const char* locale, UDate when) {
  const icu::Locale loc(locale);
  std::unique_ptr<icu::DateFormat> date(
      icu::DateFormat::createDateInstance(icu::DateFormat::kFull, loc));
  std::unique_ptr<icu::DateFormat> time(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, loc));
  // Only SimpleDateFormat can hand out its pattern. The cast of a null pointer is null too, so the
  // test below also covers a format that could not be created.
  auto* d = dynamic_cast<icu::SimpleDateFormat*>(date.get());
  auto* t = dynamic_cast<icu::SimpleDateFormat*>(time.get());
  if (!d || !t) return "no date format";
  icu::UnicodeString datePattern, timePattern;
  d->toPattern(datePattern);
  t->toPattern(timePattern);
  UErrorCode status = U_ZERO_ERROR;
  // Date and time patterns are joined by a single space here, because ICU's combined date and time
  // style would put the locale's own connecting text between them.
  icu::SimpleDateFormat format(datePattern + u" " + timePattern, loc, status);
  if (U_FAILURE(status)) return u_errorName(status);
  icu::UnicodeString text;
  format.format(when, text);
  // The pattern shows no milliseconds, so only a `when` of whole seconds can come back equal.
  const UDate back = format.parse(text, status);
  if (U_FAILURE(status) || back != when) return "does not parse back: " + Utf8(text);
  return Utf8(text);
}

// The long zone name depends on the moment as well as the zone: a December date in Berlin gives
// the standard time name, a July date would give the summer one.
std::string ZoneName(const char* locale, UDate when) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(u"zzzz", icu::Locale(locale), status);
  icu::UnicodeString text;
  format.format(when, text);
  return U_SUCCESS(status) ? Utf8(text) : u_errorName(status);
}

// Each step of the iterator lands on the end of one cluster, so the number of steps is the number
// of clusters, and an empty text gives 0. The -1 for a failure can't be mistaken for a count.
int Graphemes(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return -1;
  it->setText(text);
  int n = 0;
  for (int32_t at = it->next(); at != icu::BreakIterator::DONE; at = it->next()) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  // The browser build finds its data file in /icu; a host build may name another place.
  u_setDataDirectory(argc > 1 ? argv[1] : "/icu");
  UErrorCode status = U_ZERO_ERROR;
  u_init(&status);
  if (U_FAILURE(status)) {
    std::printf("FAIL u_init: %s\n", u_errorName(status));
    return 1;
  }
  std::printf("ICU %s\n", U_ICU_VERSION);

  Expect("number en_US", Grouped("en_US", 1234567.5), "1,234,567.50");
  Expect("number de_DE", Grouped("de_DE", 1234567.5), "1.234.567,50");
  Expect("number sv_SE", Grouped("sv_SE", 1234567.5), "1\u00a0234\u00a0567,50");
  // French groups with the narrow no-break space U+202F, Swedish with the wider U+00A0; they look
  // alike in the output but compare as different.
  Expect("number fr_FR", Grouped("fr_FR", 1234567.5), "1\u202f234\u202f567,50");
  Expect("currency en_US", Currency("en_US", 1000), "$1,000.00");
  Expect("currency en_GB", Currency("en_GB", 1000), "\u00a31,000.00");
  Expect("currency de_DE", Currency("de_DE", 1000), "1.000,00\u00a0\u20ac");
  Expect("currency ja_JP", Currency("ja_JP", 1000), "\uffe51,000.00");

  Expect("order en", Order("en_US", "apple", "Banana"), "<");
  Expect("order de", Order("de_DE", "\u00f6l", "zebra"), "<");
  // The same pair as in German with the opposite answer: Swedish places the letter after z, German
  // beside o. Without the Swedish tailoring this would give "<".
  Expect("order sv", Order("sv_SE", "\u00f6l", "zebra"), ">");
  Expect("order ja", Order("ja_JP", "\u30a2", "\u4e00"), "<");

  // adoptDefault takes ownership of the zone, so it isn't deleted here. From now on 18:07:58 UTC
  // formats as 19:07:58.
  icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  icu::UnicodeString zoneId;
  Expect("time zone", Utf8(zone->getID(zoneId)), "Europe/Berlin");
  const UDate when = 1797530878000.0;  // 2026-12-17 18:07:58 UTC
  Expect("date en_US", FullDateTime("en_US", when), "Thursday, December 17, 2026 7:07:58\u202fPM");
  Expect("date de_DE", FullDateTime("de_DE", when), "Donnerstag, 17. Dezember 2026 19:07:58");
  Expect("zone name de_DE", ZoneName("de_DE", when), "Mitteleurop\u00e4ische Normalzeit");
  Expect("date ja_JP", FullDateTime("ja_JP", when),
         "2026\u5e7412\u670817\u65e5\u6728\u66dc\u65e5 19:07:58");

  // e + combining acute, a flag (two regional indicators), a family emoji (ZWJ sequence).
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      "e\xcc\x81"
      "\xf0\x9f\x87\xb8\xf0\x9f\x87\xaa"
      "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"
      "a");
  // The text has ten code points: two for the accented e, two for the flag, five for the family
  // and one for the final a. Only grouping them into clusters gives 4.
  Expect("graphemes", std::to_string(Graphemes(text)), "4");

  u_cleanup();
  if (failures) std::printf("%d failed\n", failures);
  return failures ? 1 : 0;
}
