/*
 * Finds the user's locale for each culture category and orders text by it with ICU. A locale
 * pinned by tests wins over the environment for every category; otherwise the values read from the
 * environment at first use hold for the life of the process. compareText keeps one collator and
 * rebuilds it when the collation locale differs from the one it was made for. One mutex guards
 * both the pin and the collator.
 */
#include "platform/Culture.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Log.h"

namespace platform {

namespace {

std::mutex cultureMutex;
std::optional<std::string> pinnedLocale;  // set by tests

// The collator of the locale it was made for; rebuilt when the locale changes.
struct CachedCollator {
  // An empty name is a real locale here, ICU's root, so it can't double as the sign that nothing
  // was built yet; `made` tells the two apart.
  std::string locale;
  // Null with `made` set means ICU refused this locale. The failure is remembered, so it is logged
  // once and not retried on each comparison.
  std::unique_ptr<icu::Collator> collator;
  bool made = false;
};
CachedCollator cachedCollator;

const char* categoryVariable(CultureCategory category) {
  switch (category) {
    case CultureCategory::Collate:
      return "LC_COLLATE";
    case CultureCategory::Numeric:
      return "LC_NUMERIC";
    case CultureCategory::Monetary:
      return "LC_MONETARY";
    case CultureCategory::Time:
      return "LC_TIME";
  }
  return "LC_COLLATE";
}

// The environment is read once per category, as the C library reads it once when a
// program sets its locale at start-up.
const std::string& environmentLocale(CultureCategory category) {
  // The first call sets all four values, whichever category it asks for; later changes to the
  // environment have no effect.
  static const std::string collate = localeFromEnvironment(
      std::getenv("LC_ALL"), std::getenv(categoryVariable(CultureCategory::Collate)),
      std::getenv("LANG"));
  static const std::string numeric = localeFromEnvironment(
      std::getenv("LC_ALL"), std::getenv(categoryVariable(CultureCategory::Numeric)),
      std::getenv("LANG"));
  static const std::string monetary = localeFromEnvironment(
      std::getenv("LC_ALL"), std::getenv(categoryVariable(CultureCategory::Monetary)),
      std::getenv("LANG"));
  static const std::string time = localeFromEnvironment(
      std::getenv("LC_ALL"), std::getenv(categoryVariable(CultureCategory::Time)),
      std::getenv("LANG"));
  switch (category) {
    case CultureCategory::Collate:
      return collate;
    case CultureCategory::Numeric:
      return numeric;
    case CultureCategory::Monetary:
      return monetary;
    case CultureCategory::Time:
      return time;
  }
  return collate;
}

// Call with cultureMutex held: it reads pinnedLocale, and it can't take the lock itself because
// its callers already own it and std::mutex is not recursive.
std::string lockedCultureLocale(CultureCategory category) {
  return pinnedLocale ? *pinnedLocale : environmentLocale(category);
}

std::unique_ptr<icu::Collator> makeCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(
      locale.empty() ? icu::Locale::getRoot() : icu::Locale(locale.c_str()), status));
  if (U_FAILURE(status)) {
    logLine("culture: no text order for locale '" + locale + "' (" + u_errorName(status) +
            "); names are ordered by their bytes");
    return nullptr;
  }
  return collator;
}

}  // namespace

// The first value that is neither unset nor empty wins, in the order LC_ALL, category, LANG. The
// encoding and modifier are then cut off: "de_DE.UTF-8" gives "de_DE". The cut comes before the
// test for "C", so "C.UTF-8" also gives the empty name, which stands for the root order.
std::string localeFromEnvironment(const char* lcAll, const char* lcCategory, const char* lang) {
  const char* chosen = nullptr;
  for (const char* value : {lcAll, lcCategory, lang}) {
    if (value != nullptr && *value != '\0') {
      chosen = value;
      break;
    }
  }
  if (chosen == nullptr) return "";
  std::string id(chosen);
  id = id.substr(0, id.find_first_of(".@"));
  if (id == "C" || id == "POSIX") return "";
  return id;
}

std::string cultureLocale(CultureCategory category) {
  std::lock_guard<std::mutex> lock(cultureMutex);
  return lockedCultureLocale(category);
}

// Returns -1, 0 or 1. With a collator, 0 means equal in the locale's order, which different byte
// sequences can be, so don't take it as proof of identical strings.
int compareText(std::string_view a, std::string_view b) {
  std::lock_guard<std::mutex> lock(cultureMutex);
  const std::string locale = lockedCultureLocale(CultureCategory::Collate);
  if (!cachedCollator.made || cachedCollator.locale != locale) {
    cachedCollator.collator = makeCollator(locale);
    cachedCollator.locale = locale;
    cachedCollator.made = true;
  }
  if (cachedCollator.collator) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = cachedCollator.collator->compareUTF8(
        icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
  }
  // Reached when there is no collator or the ICU comparison failed; plain byte order still gives a
  // consistent answer.
  const int r = a.compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// The pinned name is used as given, without the trimming done for environment values. The cached
// collator needs no reset, as compareText checks its locale on each call.
void setLocaleForTests(const std::string& localeName) {
  std::lock_guard<std::mutex> lock(cultureMutex);
  if (localeName.empty())
    pinnedLocale.reset();
  else
    pinnedLocale = localeName;
}

}  // namespace platform
