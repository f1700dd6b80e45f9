// The device culture: the order in which names are listed and the locale whose
// number styles are used, taken from the environment as the C library would
// (LC_ALL, then the category's own variable, then LANG).
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class CultureCategory { Collate, Numeric, Monetary, Time };

// The locale of a category as an ICU locale id ("en_US", "de_DE"); empty for the
// C and POSIX locales, which stand for the culture-neutral root order and styles.
std::string cultureLocale(CultureCategory category);

// The rule behind cultureLocale, over the values of LC_ALL, the category's
// variable (LC_COLLATE, LC_NUMERIC, LC_MONETARY or LC_TIME) and LANG, each null when unset:
// the first that is set and not empty wins; its encoding (".UTF-8") and modifier
// ("@euro") are dropped, and "C" and "POSIX" give the empty id.
std::string localeFromEnvironment(const char* lcAll, const char* lcCategory, const char* lang);

// The culture's text order for two UTF-8 texts: negative when a sorts before b, 0
// when the culture holds them equal, positive otherwise. Accents and case weigh
// less than the letters themselves, so "Émile" sorts among the E names and "Zoë"
// right after "Zoe". Text that is not valid UTF-8 is compared with its bad bytes
// read as replacement characters.
int compareText(std::string_view a, std::string_view b);

// A strict weak order for std::sort and friends: compareText(a, b) < 0.
struct CultureLess {
  bool operator()(std::string_view a, std::string_view b) const { return compareText(a, b) < 0; }
};

// Pins every category to one locale ("en_US") whatever the environment says, so
// that tests do not depend on the machine; an empty name goes back to the
// environment.
void setLocaleForTests(const std::string& localeName);

}  // namespace platform
