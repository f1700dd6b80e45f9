// A one-line text entry field. A press focuses it; typed text arrives through the
// back-end's text input (any keyboard layout or input method), with a caret moved by
// Left, Right, Home and End, Backspace and Delete by whole characters, and Ctrl+V
// pasting the clipboard; a press or drag in the text places the caret. Return or the
// loss of the focus ends the editing. A password field draws a dot for each
// character and answers the automation with those dots; nothing copies its text out.
// The object's rectangle is the field; an Image on the object draws its box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class TextEntry : public Component {
 public:
  using TextListener = std::function<void(const std::string&)>;

  const std::string& text() const { return text_; }
  // Replaces the text as it is (no limit or filter: stored values are shown whole) and
  // puts the caret at its end. notify: the change listeners hear of it.
  void setText(std::string text, bool notify = true);

  // Caret position in characters (code points), 0 to the text's length.
  std::size_t caret() const;
  void setCaret(std::size_t characters);
  std::size_t caretByte() const { return caret_; }

  // At most this many characters may be typed or pasted (0: no limit).
  std::size_t maxLength() const { return maxLength_; }
  void setMaxLength(std::size_t characters) { maxLength_ = characters; }
  // A character for which `accept` answers false is not inserted; the refusal
  // listeners hear of the first refused character of each typing or paste.
  void setCharacterFilter(std::function<bool(char32_t)> accept) { accept_ = std::move(accept); }
  void addRefusalListener(std::function<void(char32_t)> fn) { refused_.push_back(std::move(fn)); }
  // The limit listeners hear of each typing or paste of which the length limit cut
  // something off.
  void addLimitListener(std::function<void()> fn) { limited_.push_back(std::move(fn)); }
  // Each change of the text, with the new text.
  void addChangeListener(TextListener fn) { changed_.push_back(std::move(fn)); }
  // The end of an editing (Return, or the focus lost), with the text.
  void addEndEditListener(TextListener fn) { endEdit_.push_back(std::move(fn)); }
  void clearListeners();

  // A password field: drawn as dots (one per character as the reader sees it).
  bool password() const { return password_; }
  void setPassword(bool on);
  // The text as it is drawn and as the automation reads it: the text itself, or its
  // dots in a password field; and the caret's byte offset in it.
  std::string shownText() const;
  std::size_t shownCaretByte() const;

  // Shown, greyed, while the text is empty.
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p);
  // The look, in the object's local units.
  float fontSize() const { return fontSize_; }
  void setFontSize(float s);
  Color textColor() const { return textColor_; }
  void setTextColor(Color c);
  Color placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(Color c);
  float padding() const { return padding_; }
  void setPadding(float p);

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);

  // An input method's unfinished composition, shown at the caret but not yet text.
  const std::string& composition() const { return composition_; }

  // Editing as the keys do it (also for callers that edit without keys).
  void insert(std::string_view utf8);
  void backspace();
  void deleteForward();
  void paste();

  bool receivesClicks() const override { return true; }
  bool focusable() const override { return interactable_; }
  bool focusOnPointerDown() const override { return true; }
  bool wantsTextInput() const override { return true; }
  bool onKey(const KeyPress& k) override;
  // A press puts the caret at the nearest character boundary; dragging moves it.
  bool beginDrag(Vec2 canvasPoint, bool moved) override;
  void drag(Vec2 canvasPoint) override { placeCaretAt(canvasPoint); }
  void onTextInput(std::string_view utf8) override { insert(utf8); }
  void onTextEditing(std::string_view composition) override;
  void onFocusChanged(bool focused) override;
  std::unique_ptr<Component> clone() const override;

 private:
  void changed();
  void redraw() const;
  void placeCaretAt(Vec2 canvasPoint);

  std::string text_;
  std::size_t caret_ = 0;  // byte offset, on a character boundary
  std::size_t maxLength_ = 0;
  std::function<bool(char32_t)> accept_;
  std::vector<std::function<void(char32_t)>> refused_;
  std::vector<std::function<void()>> limited_;
  std::vector<TextListener> changed_, endEdit_;
  std::string placeholder_, composition_;
  float fontSize_ = 32;
  Color textColor_{255, 255, 255, 255};
  Color placeholderColor_{255, 255, 255, 110};
  float padding_ = 12;
  bool interactable_ = true;
  bool password_ = false;
};

}  // namespace engine
