#pragma once

// The two keys every menu screen answers. Escape presses the topmost screen's close or back
// button and Enter its default button (each screen names them); a screen without such a button
// ignores the key. While typing a nickname either key ends the typing instead. In a round, with
// no screen over it, Escape asks whether to leave.
enum class ScreenKey { Escape, Enter };

namespace ScreenKeys {

// True when the key did something.
bool Press(ScreenKey key);

}  // namespace ScreenKeys
