/*
 * Edits UTF-8 text at a caret counted in characters, while the string itself is indexed in bytes.
 * Insert and Backspace convert the caret with ByteOffset, change a copy of the text, store it,
 * move the caret and then run the change handlers. SetText runs no handlers. Focus is kept by the
 * current UIRoot, not here, so every focus query or request goes through it.
 */
#include "engine/ui/ui_text_input.h"

#include <algorithm>

#include "engine/ui/ui_root.h"

namespace engine {

namespace {

// UTF-8 bytes of the form 10xxxxxx continue a character; any other byte starts one.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Byte offset of character `index` (clamped to the end).
std::size_t ByteOffset(std::string_view text, int index) {
  std::size_t i = 0;
  int seen = 0;
  // In a text of a 1-byte, a 2-byte and a 1-byte character, index 2 gives offset 3.
  while (i < text.size() && seen < index) {
    ++i;
    while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
    ++seen;
  }
  return i;
}

}  // namespace

int Utf8Length(std::string_view text) {
  int n = 0;
  for (char c : text) {
    if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
  }
  return n;
}

UITextInput::UITextInput() : UIText(UIElementType::TextInput) {
  SetTouchable(true);
}

UITextInput::~UITextInput() {
  // The root holds a plain pointer to this input, which must not outlive it.
  if (UIRoot* root = UIRoot::Current(); root && root->focus() == this) root->ForgetFocus();
}

void UITextInput::SetText(std::string text) {
  UIText::SetText(std::move(text));
  caret_ = std::min(caret_, length());
}

bool UITextInput::focused() const {
  UIRoot* root = UIRoot::Current();
  return root && root->focus() == this;
}

void UITextInput::RequestFocus() {
  if (UIRoot* root = UIRoot::Current()) root->SetFocus(this);
}

int UITextInput::length() const {
  return Utf8Length(text());
}

void UITextInput::SetCaretPosition(int characters) {
  caret_ = std::clamp(characters, 0, length());
}

int UITextInput::Insert(std::string_view utf8) {
  std::string add;
  int added = 0;
  // With a maxLength of 10 and 8 characters present, 2 more fit.
  int room = maxLength_ > 0 ? std::max(0, maxLength_ - length()) : 1 << 30;
  for (std::size_t i = 0; i < utf8.size() && added < room;) {
    std::size_t end = i + 1;
    while (end < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[end]))) ++end;
    const std::string_view ch = utf8.substr(i, end - i);
    i = end;
    if (singleLine() && (ch == "\n" || ch == "\r")) continue;
    add += ch;
    ++added;
  }
  if (added == 0) return 0;
  std::string t = text();
  t.insert(ByteOffset(t, caret_), add);
  UIText::SetText(std::move(t));
  caret_ += added;
  // Iterates over a copy, so a handler may add another handler without disturbing the loop.
  auto handlers = changed_;
  for (auto& h : handlers) h(*this);
  return added;
}

void UITextInput::Backspace() {
  if (caret_ == 0) return;
  std::string t = text();
  const std::size_t from = ByteOffset(t, caret_ - 1);
  const std::size_t to = ByteOffset(t, caret_);
  t.erase(from, to - from);
  // Calls the base version because the override clamps the caret: at the end of 3 characters it
  // would already drop to 2, and the decrement below would make it 1.
  UIText::SetText(std::move(t));
  --caret_;
  auto handlers = changed_;
  for (auto& h : handlers) h(*this);
}

void UITextInput::NotifyFocus(bool in) {
  auto handlers = in ? focusIn_ : focusOut_;
  for (auto& h : handlers) h(*this);
}

}  // namespace engine
