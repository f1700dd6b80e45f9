#include "engine/TextEntry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Graphemes.h"
#include "engine/Object.h"
#include "engine/TextDirection.h"
#include "engine/Utf8.h"

namespace engine {

void TextEntry::redraw() const {
  if (attached() && object().visible()) Engine::requestRedraw();
}

void TextEntry::changed() {
  redraw();
  // A listener may change the text or the listeners; run the list as it was.
  std::vector<TextListener> run = changed_;
  std::string now = text_;
  for (auto& fn : run)
    if (fn) fn(now);
}

void TextEntry::setText(std::string text, bool notify) {
  composition_.clear();
  caret_ = text.size();
  if (text == text_) return redraw();
  text_ = std::move(text);
  if (notify)
    changed();
  else
    redraw();
}

std::size_t TextEntry::caret() const {
  return utf8::length(std::string_view(text_).substr(0, caret_));
}

void TextEntry::setCaret(std::size_t characters) {
  std::size_t at = utf8::offsetOf(text_, characters);
  if (at == caret_) return;
  caret_ = at;
  redraw();
}

void TextEntry::clearListeners() {
  refused_.clear();
  limited_.clear();
  changed_.clear();
  endEdit_.clear();
}

void TextEntry::setPlaceholder(std::string p) {
  placeholder_ = std::move(p);
  redraw();
}
void TextEntry::setFontSize(float s) {
  fontSize_ = s;
  redraw();
}
void TextEntry::setTextColor(Color c) {
  textColor_ = c;
  redraw();
}
void TextEntry::setPlaceholderColor(Color c) {
  placeholderColor_ = c;
  redraw();
}
void TextEntry::setPadding(float p) {
  padding_ = p;
  redraw();
}

namespace {
constexpr std::string_view kDot = "\u2022";  // a bullet
}

void TextEntry::setPassword(bool on) {
  if (password_ == on) return;
  password_ = on;
  redraw();
}

std::string TextEntry::shownText() const {
  if (!password_) return text_;
  std::string dots;
  const std::size_t n = graphemes::boundaries(text_).size() - 1;
  for (std::size_t i = 0; i < n; ++i) dots += kDot;
  return dots;
}

std::size_t TextEntry::shownCaretByte() const {
  if (!password_) return caret_;
  const std::vector<std::size_t> bounds = graphemes::boundaries(text_);
  const auto at = std::lower_bound(bounds.begin(), bounds.end(), caret_);
  return static_cast<std::size_t>(at - bounds.begin()) * kDot.size();
}

void TextEntry::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  redraw();
}

void TextEntry::insert(std::string_view in) {
  std::size_t room = maxLength_ == 0 ? static_cast<std::size_t>(-1)
                                     : maxLength_ - std::min(maxLength_, utf8::length(text_));
  std::string add;
  char32_t firstRefused = 0;
  bool refused = false, cut = false;
  for (std::size_t i = 0; i < in.size();) {
    char32_t c = utf8::decode(in, i);
    // One line: control characters (a pasted line break, a tab, the line and
    // paragraph separators) and broken bytes go; a filter that refuses one of them
    // hears of it as of any other character it refuses.
    const bool oneLine =
        !(c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0xFFFD);
    const bool accepted = !accept_ || accept_(c);
    if (!oneLine || !accepted) {
      if (!accepted && !refused) {
        firstRefused = c;
        refused = true;
      }
      continue;
    }
    if (room == 0) {
      cut = true;
      break;
    }
    utf8::append(add, c);
    --room;
  }
  if (refused) {
    std::vector<std::function<void(char32_t)>> run = refused_;
    for (auto& fn : run)
      if (fn) fn(firstRefused);
  }
  if (cut) {
    std::vector<std::function<void()>> run = limited_;
    for (auto& fn : run)
      if (fn) fn();
  }
  // Committed text ends the composition, even when none of it could be taken.
  composition_.clear();
  if (add.empty()) return redraw();
  text_.insert(caret_, add);
  caret_ += add.size();
  changed();
}

void TextEntry::backspace() {
  if (caret_ == 0) return;
  std::size_t from = graphemes::previous(text_, caret_);
  text_.erase(from, caret_ - from);
  caret_ = from;
  changed();
}

void TextEntry::deleteForward() {
  if (caret_ >= text_.size()) return;
  std::size_t to = graphemes::next(text_, caret_);
  text_.erase(caret_, to - caret_);
  changed();
}

void TextEntry::paste() {
  Engine* e = Engine::instanceOrNull();
  if (e) insert(e->backend().clipboardText());
}

bool TextEntry::onKey(const KeyPress& k) {
  // While an input method composes, the keys are its own: none moves the focus or
  // leaves the screen.
  if (!composition_.empty()) return true;
  switch (k.key) {
    case Key::Backspace:
      backspace();
      return true;
    case Key::Delete:
      deleteForward();
      return true;
    case Key::Left:
    case Key::Right:
      // Dots read left to right, whatever they stand for.
      if ((k.key == Key::Right) != (!password_ && readsRightToLeft(text_)))
        caret_ = graphemes::next(text_, caret_);
      else
        caret_ = graphemes::previous(text_, caret_);
      redraw();
      return true;
    case Key::Home:
      caret_ = 0;
      redraw();
      return true;
    case Key::End:
      caret_ = text_.size();
      redraw();
      return true;
    case Key::Return:
      // The end of the editing: the focus goes, which tells the listeners.
      if (Engine* e = Engine::instanceOrNull(); e && e->hasFocus(*this)) e->setFocus(nullptr);
      return true;
    case Key::V:
      if (!k.ctrl) return false;
      paste();
      return true;
    case Key::Space:
      return true;  // typed as text; not a press of anything else
    default:
      return !k.ctrl && k.key >= Key::A && k.key <= Key::Z;  // letters arrive as text
  }
}

bool TextEntry::beginDrag(Vec2 canvasPoint, bool moved) {
  if (moved || !interactable_ || !focused()) return false;
  placeCaretAt(canvasPoint);
  return true;
}

void TextEntry::placeCaretAt(Vec2 canvasPoint) {
  Engine* e = Engine::instanceOrNull();
  Affine inv;
  if (!e || !attached() || !object().worldMatrix().invert(inv) || !composition_.empty()) return;
  float k = object().worldScale();
  if (!(k > 0)) return;
  Backend& b = e->backend();
  // Measured as drawn: a password field's dots stand one for each boundary step.
  const std::string shown = shownText();
  const std::vector<std::size_t> textBounds = graphemes::boundaries(text_);
  auto at = [&](std::size_t bytes) { return b.caretOffset(shown, bytes, fontSize_ * k) / k; };
  // Where the text starts, in local units, with the scrolling the drawing does to
  // keep the caret in sight.
  float inner = std::max(0.0f, object().size().x - 2 * padding_);
  float start = -object().size().x / 2 + padding_ - std::max(0.0f, at(shownCaretByte()) - inner);
  float x = inv.apply(canvasPoint).x - start;
  // The character boundary whose caret shows nearest to x (past the middle of a
  // character goes after it).
  const std::vector<std::size_t> bounds = graphemes::boundaries(shown);
  std::size_t best = 0;
  const std::vector<DirectionStretch> stretches = displayStretches(shown);
  if (stretches.size() == 1 && !stretches[0].rightToLeft) {
    // Left to right the later a boundary, the further right its caret: a search, as
    // each caret measures the text before it (a long stored name is shown whole).
    std::size_t lo = 0, hi = bounds.size() - 1;
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (at(bounds[mid]) < x)
        lo = mid + 1;
      else
        hi = mid;
    }
    best = bounds[lo];
    if (lo > 0 && std::abs(x - at(bounds[lo - 1])) < std::abs(at(bounds[lo]) - x))
      best = bounds[lo - 1];
  } else {
    // In right-to-left text the later boundaries lie to the left, and runs of each
    // direction alternate: every boundary is tried.
    float bestDistance = std::abs(x - at(0));
    for (std::size_t b : bounds) {
      const float d = std::abs(x - at(b));
      if (d <= bestDistance) {
        best = b;
        bestDistance = d;
      }
    }
  }
  if (password_) {
    // The dot boundary back to the text's own.
    const std::size_t index = best / kDot.size();
    best = index < textBounds.size() ? textBounds[index] : text_.size();
  }
  if (best != caret_) {
    caret_ = best;
    redraw();
  }
}

void TextEntry::onTextEditing(std::string_view composition) {
  composition_ = std::string(composition);
  redraw();
}

void TextEntry::onFocusChanged(bool focused) {
  redraw();
  if (focused) {
    caret_ = text_.size();
    return;
  }
  composition_.clear();
  std::vector<TextListener> run = endEdit_;
  std::string now = text_;
  for (auto& fn : run)
    if (fn) fn(now);
}

std::unique_ptr<Component> TextEntry::clone() const {
  auto t = std::make_unique<TextEntry>();
  t->text_ = text_;
  t->caret_ = caret_;
  t->maxLength_ = maxLength_;
  t->accept_ = accept_;
  t->refused_ = refused_;
  t->limited_ = limited_;
  t->changed_ = changed_;
  t->endEdit_ = endEdit_;
  t->placeholder_ = placeholder_;
  t->fontSize_ = fontSize_;
  t->textColor_ = textColor_;
  t->placeholderColor_ = placeholderColor_;
  t->padding_ = padding_;
  t->interactable_ = interactable_;
  t->password_ = password_;
  return t;
}

}  // namespace engine
