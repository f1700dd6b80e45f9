// The name rules over a table of names: good ones in several scripts, the
// separators, the control characters, malformed text and the length limit as the
// fields count it (code points, so a combining accent is a character of its own).
#include <gtest/gtest.h>

#include <string>

#include "scores/NameRules.h"

namespace {

using Utilities::NameFault;

// n copies of s.
std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(NameRules, EachNameAgainstTheRules) {
  const std::string eAcute = "e\xCC\x81";  // e and a combining acute accent: 2 characters
  struct Case {
    const char* what;
    std::string name;
    NameFault fault;
    bool playable;
  };
  const Case cases[] = {
      {"plain", "Ann", NameFault::None, true},
      {"accents and another script", "Zoë Ångström", NameFault::None, true},
      {"right to left with its mark", "\xD7\xA9\xD7\xA8\xD7\x94\xE2\x80\x8F", NameFault::None,
       true},
      {"a joiner inside an emoji", "Bo \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
       NameFault::None, true},
      {"20 characters", Times(20, "x"), NameFault::None, true},
      {"20 characters of 10 accented letters", Times(10, eAcute), NameFault::None, true},
      {"21 characters", Times(21, "x"), NameFault::TooLong, false},
      {"21 characters, 10 accented letters and one", Times(10, eAcute) + "x", NameFault::TooLong,
       false},
      {"a pipe", "Bo|b", NameFault::Separator, false},
      {"a tilde", "Bo~b", NameFault::Separator, false},
      {"a percent sign", "50%", NameFault::Separator, false},
      {"an ampersand", "Ann&Bob", NameFault::Separator, false},
      {"a tab", "Ann\tBob", NameFault::Control, false},
      {"a line feed", "Ann\nBob", NameFault::Control, false},
      {"a NUL", std::string("Ann\0Bob", 7), NameFault::Control, false},
      {"DEL", "Ann\x7F", NameFault::Control, false},
      {"a C1 control (NEL)", "Ann\xC2\x85", NameFault::Control, false},
      {"the last C1 control", "Ann\xC2\x9F", NameFault::Control, false},
      {"a line separator", "Ann\xE2\x80\xA8", NameFault::Control, false},
      {"a paragraph separator", "Ann\xE2\x80\xA9", NameFault::Control, false},
      {"a right-to-left override", "Ann\xE2\x80\xAE", NameFault::Control, false},
      {"a left-to-right embedding", "Ann \xE2\x80\xAA", NameFault::Control, false},
      {"a first strong isolate", "Ann\xE2\x81\xA8", NameFault::Control, false},
      {"a pop directional isolate", "Ann\xE2\x81\xA9", NameFault::Control, false},
      {"a stray continuation byte", "Ann\x80", NameFault::Malformed, false},
      {"a Latin-1 byte", "Zo\xEB", NameFault::Malformed, false},
      {"an encoded surrogate", "Ann\xED\xA0\x80", NameFault::Malformed, false},
      {"the replacement character itself", "Bo\xEF\xBF\xBD", NameFault::Malformed, false},
      // The first refused character decides, and any of them comes before the length.
      {"a separator, then a control", "Bo|b\x01", NameFault::Separator, false},
      {"a control, then a separator", "Bo\x01|b", NameFault::Control, false},
      {"too long with a separator", Times(25, "x") + "~", NameFault::Separator, false},
      // Blank names follow the rules, but no game is played under them.
      {"empty", "", NameFault::None, false},
      {"spaces", "   ", NameFault::None, false},
      {"an ideographic space", "\xE3\x80\x80", NameFault::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utilities::CheckName(c.name), c.fault);
    EXPECT_EQ(Utilities::IsPlayableName(c.name), c.playable);
  }
}

}  // namespace
