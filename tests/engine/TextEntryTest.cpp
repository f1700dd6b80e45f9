// The entry field edits by whole characters through the engine's key and text input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Backend.h"
#include "engine/TextEntry.h"
#include "engine/Utf8.h"
#include "engine/Widgets.h"

using namespace engine;
using enginetest::box;
using enginetest::Harness;

namespace {

struct Field {
  TextEntry* entry = nullptr;
  Button* other = nullptr;
  std::vector<std::string> changes, ends;
  std::vector<char32_t> refusals;
  Harness h{[this](Scene& s) {
    Object* o = box(s.root(), "Name", {400, 60}, {0, 200, 0});
    entry = &o->addComponent<TextEntry>();
    entry->addChangeListener([this](const std::string& t) { changes.push_back(t); });
    entry->addEndEditListener([this](const std::string& t) { ends.push_back(t); });
    entry->addRefusalListener([this](char32_t c) { refusals.push_back(c); });
    Object* b = box(s.root(), "Other", {200, 60}, {0, -200, 0});
    b->addComponent<Image>();
    other = &b->addComponent<Button>();
  }};

  void event(InputEvent e) {
    h.engine.pushEvent(std::move(e));
    h.frames(1);
  }
  void type(const std::string& t) { event({InputEvent::Kind::Text, {}, Key::Space, t}); }
  void key(const char* name) {
    auto k = keyPressFromName(name);
    ASSERT_TRUE(k) << name;
    InputEvent e{InputEvent::Kind::Key, {}, k->key, {}};
    e.shift = k->shift;
    e.ctrl = k->ctrl;
    event(e);
  }
  void click(Vec2 p) {
    event({InputEvent::Kind::PointerDown, p, Key::Space, {}});
    event({InputEvent::Kind::PointerUp, p, Key::Space, {}});
  }
  void focus() { click({0, 200}); }
};

}  // namespace

TEST(TextEntry, EditsByWholeCharacters) {
  // Each row: steps (t:TEXT types, k:KEY presses), then the text and the caret.
  struct Case {
    std::vector<std::string> steps;
    std::string text;
    std::size_t caret;
  };
  const Case cases[] = {
      {{"t:abc"}, "abc", 3},
      {{"t:abc", "k:Backspace"}, "ab", 2},
      {{"t:\xCE\xB1\xCE\xB2\xCE\xB3", "k:Backspace"}, "\xCE\xB1\xCE\xB2", 2},  // Greek
      {{"t:\xE5\xBC\xA0\xE4\xBC\x9F", "k:Left", "k:Backspace"}, "\xE4\xBC\x9F", 0},
      {{"t:a\xF0\x9F\x98\x80z", "k:Left", "k:Left", "k:Delete"}, "az", 1},  // 4-byte char
      {{"t:abc", "k:Home", "k:Delete", "k:End", "t:d"}, "bcd", 3},
      {{"t:ac", "k:Left", "t:b"}, "abc", 2},
      {{"t:ab", "k:Home", "k:Backspace", "k:Left"}, "ab", 0},  // nothing before the start
      {{"t:ab", "k:Delete", "k:Right", "k:Right"}, "ab", 2},   // nothing after the end
      {{"t:a\tb\nc"}, "abc", 3},                               // one line
      // Characters as the reader sees them: a letter with its accent typed apart, a
      // flag of two regional letters.
      {{"t:ae\xCC\x81", "k:Backspace"}, "a", 1},
      {{"t:x\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "k:Backspace"}, "x", 1},
      {{"t:\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x", "k:Left", "k:Left", "k:Delete"}, "x", 0},
      {{"t:a\xE2\x80\xA8"
        "b\xC2\x85"
        "c\xE2\x80\xA9"},
       "abc",
       3},  // U+2028, U+0085, U+2029
      // Hebrew reads from right to left: Left goes further into the text.
      {{"t:\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "k:Right", "k:Right", "k:Backspace"},
       "\xD7\xA9\xD7\x95\xD7\x9D",
       1},
      {{"t:\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "k:Home", "k:Left", "k:Delete"},
       "\xD7\xA9\xD7\x95\xD7\x9D",
       1},
      {{"t:\xFF"
        "a\xC3"},
       "a",
       1},  // broken bytes dropped
  };
  for (const Case& c : cases) {
    Field f;
    f.focus();
    for (const std::string& s : c.steps) {
      if (s[0] == 't')
        f.type(s.substr(2));
      else
        f.key(s.substr(2).c_str());
    }
    EXPECT_EQ(f.entry->text(), c.text) << c.steps.back();
    EXPECT_EQ(f.entry->caret(), c.caret) << c.steps.back();
  }
}

TEST(TextEntry, APressPlacesTheCaret) {
  // Without a window characters measure half the size: 16 units each here, from the
  // left padding at x = -188.
  Field f;
  f.focus();
  f.type("abcd");
  f.event({InputEvent::Kind::PointerDown, {-188 + 16 * 1.4f, 200}, Key::Space, {}});
  EXPECT_EQ(f.entry->caret(), 1u);  // nearer the end of "a" than of "b"
  f.event({InputEvent::Kind::PointerMove, {-188 + 16 * 2.6f, 200}, Key::Space, {}});
  EXPECT_EQ(f.entry->caret(), 3u);  // dragging moves it
  f.event({InputEvent::Kind::PointerMove, {190, 200}, Key::Space, {}});
  EXPECT_EQ(f.entry->caret(), 4u);
  f.event({InputEvent::Kind::PointerUp, {190, 200}, Key::Space, {}});
  f.event({InputEvent::Kind::PointerDown, {-199, 200}, Key::Space, {}});
  EXPECT_EQ(f.entry->caret(), 0u);
  f.type("x");
  EXPECT_EQ(f.entry->text(), "xabcd");
}

TEST(TextEntry, LimitFilterAndPaste) {
  Field f;
  f.entry->setMaxLength(5);
  f.entry->setCharacterFilter([](char32_t c) { return c != U'|' && c != U'~'; });
  f.focus();
  f.type("ab|c");
  EXPECT_EQ(f.entry->text(), "abc");
  ASSERT_EQ(f.refusals.size(), 1u);
  EXPECT_EQ(f.refusals[0], U'|');
  f.h.engine.backend().setClipboardText("~\xC3\xA9\xC3\xA9\xC3\xA9");
  f.key("Ctrl+V");
  EXPECT_EQ(f.entry->text(), "abc\xC3\xA9\xC3\xA9");  // cut at five characters
  EXPECT_EQ(f.refusals.size(), 2u);
  f.type("x");  // full: nothing, and no refusal either
  EXPECT_EQ(f.entry->text(), "abc\xC3\xA9\xC3\xA9");
  EXPECT_EQ(f.refusals.size(), 2u);
  f.key("V");  // without Ctrl it is a letter key, whose text comes as text
  EXPECT_EQ(f.entry->text(), "abc\xC3\xA9\xC3\xA9");
  // Text set by code is kept whole: stored names are shown as they are.
  f.entry->setText("a|b|c|d|e|f", false);
  EXPECT_EQ(f.entry->text(), "a|b|c|d|e|f");
}

TEST(TextEntry, ChangeAndEndEditEvents) {
  Field f;
  f.type("lost");  // nothing focused: the text goes nowhere
  EXPECT_EQ(f.entry->text(), "");
  f.focus();
  EXPECT_TRUE(f.entry->focused());
  f.type("Al");
  f.key("Backspace");
  EXPECT_EQ(f.changes, (std::vector<std::string>{"Al", "A"}));
  EXPECT_TRUE(f.ends.empty());
  f.key("Return");  // ends the editing and lets the focus go
  EXPECT_EQ(f.ends, std::vector<std::string>{"A"});
  EXPECT_FALSE(f.entry->focused());
  f.focus();
  f.type("x");
  f.click({0, -200});  // a press elsewhere ends it too
  EXPECT_EQ(f.ends, (std::vector<std::string>{"A", "Ax"}));
  // A click without a press of its own (the automation driver's tap) focuses too.
  f.h.engine.deliverClick({0, 200});
  EXPECT_TRUE(f.entry->focused());
  f.h.engine.deliverClick({0, -200});
  EXPECT_FALSE(f.entry->focused());
  EXPECT_EQ(f.ends.size(), 3u);
  f.entry->setText("quiet", false);
  f.entry->setText("loud");
  EXPECT_EQ(f.changes.back(), "loud");
  EXPECT_EQ(f.changes.size(), 4u);
  // A composition is shown but is not text until the input method commits it.
  f.focus();
  f.event({InputEvent::Kind::TextEditing, {}, Key::Space, "ni"});
  EXPECT_EQ(f.entry->composition(), "ni");
  f.key("Backspace");  // the input method's, not the field's
  EXPECT_EQ(f.entry->text(), "loud");
  f.event({InputEvent::Kind::TextEditing, {}, Key::Space, ""});
  f.type("\xE4\xBD\xA0");
  EXPECT_EQ(f.entry->text(), "loud\xE4\xBD\xA0");
  // A commit ends the composition, also when none of it can be taken.
  f.event({InputEvent::Kind::TextEditing, {}, Key::Space, "ka"});
  f.type("\x01");
  EXPECT_EQ(f.entry->composition(), "");
  EXPECT_EQ(f.entry->text(), "loud\xE4\xBD\xA0");
  // Opening another scene ends the editing while the old scene still stands.
  {
    Field g;
    g.focus();
    g.type("abc");
    g.h.engine.loadScene(g.h.engine.activeScene()->number());
    g.h.frames(1);
    EXPECT_EQ(g.ends, std::vector<std::string>{"abc"});
  }
  // Hiding the focused field ends the editing.
  f.entry->object().setActive(false);
  f.h.frames(1);
  EXPECT_EQ(f.h.engine.focused(), nullptr);
  EXPECT_EQ(f.ends.back(), "loud\xE4\xBD\xA0");
}

TEST(TextEntry, Utf8Steps) {
  std::string s = "a\xCE\xB1\xE5\xBC\xA0\xF0\x9F\x98\x80";
  EXPECT_EQ(utf8::length(s), 4u);
  EXPECT_EQ(utf8::next(s, 1), 3u);
  EXPECT_EQ(utf8::previous(s, 10), 6u);
  EXPECT_EQ(utf8::previous(s, 6), 3u);
  EXPECT_EQ(utf8::offsetOf(s, 3), 6u);
  EXPECT_EQ(utf8::offsetOf(s, 9), s.size());
  std::string stray = "a\x80";
  EXPECT_EQ(utf8::previous(stray, 2), 1u);
}
