#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_text.h"

namespace engine {

// An editable text. It takes typing while it has the root's focus (a press on it, or
// RequestFocus). `maxLength` counts characters (UTF-8 code points, 0: no limit) and applies to
// typing; SetText stores what it is given. Focus handlers run when the focus comes and goes.
class UITextInput : public UIText {
 public:
  using Handler = std::function<void(UITextInput&)>;

  UITextInput();
  ~UITextInput() override;

  void SetText(std::string text) override;

  int maxLength() const { return maxLength_; }
  void SetMaxLength(int characters) { maxLength_ = characters < 0 ? 0 : characters; }
  const std::string& prompt() const { return prompt_; }
  void SetPrompt(std::string prompt) { prompt_ = std::move(prompt); }

  bool focused() const;
  // Takes the focus of the current root (the old holder loses it first).
  void RequestFocus();
  // Caret in characters from the start, 0..length.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int characters);
  int length() const;

  // Typing at the caret. Characters past maxLength are dropped; a single-line input drops line
  // breaks. Returns how many characters went in.
  int Insert(std::string_view utf8);
  // Deletes the character before the caret.
  void Backspace();

  void AddFocusInHandler(Handler h) { focusIn_.push_back(std::move(h)); }
  void AddFocusOutHandler(Handler h) { focusOut_.push_back(std::move(h)); }
  void AddChangeHandler(Handler h) { changed_.push_back(std::move(h)); }

 private:
  friend class UIRoot;
  void NotifyFocus(bool in);

  int maxLength_ = 0;
  std::string prompt_;
  int caret_ = 0;
  std::vector<Handler> focusIn_;
  std::vector<Handler> focusOut_;
  std::vector<Handler> changed_;
};

// Characters (UTF-8 code points) in `text`.
int Utf8Length(std::string_view text);

}  // namespace engine
