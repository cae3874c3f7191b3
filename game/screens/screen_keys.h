#pragma once

// The two keys every menu screen answers. Escape presses the topmost screen's close or back
// button and Enter its default button (each screen names them); a screen without such a button
// ignores the key. While typing a nickname either key ends the typing instead. In a round, with
// no screen over it, Escape asks whether to leave.
enum class ScreenKey { Escape, Enter };

namespace engine {
class UIElement;
}

namespace ScreenKeys {

// True when the key did something.
bool Press(ScreenKey key);

// The keys of a full-screen panel that is not a menu screen (the level-up reward): Escape
// presses `escape` and Enter presses `enter` (either may be null) while the panel is topmost.
// Forget(panel) before the panel goes.
void SetButtons(const engine::UIElement* panel, engine::UIElement* escape,
                engine::UIElement* enter);
void Forget(const engine::UIElement* panel);

}  // namespace ScreenKeys
