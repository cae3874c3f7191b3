#pragma once

#include <string>

class ScreenPresser;

// The bot's way through the menu and round-end screens, as a keen player goes: from the home
// page into round after round (chaos once it opens), taking the revive and extra-coin offers and
// now and then a tried shell, leaving the result through its menu button or replaying, and every
// few rounds a visit to the garage (buying an upgrade), the shell shop (buying or equipping), the
// tasks (claiming steps and the bonus box) and the sign-in. Popups are listed first: they cover
// the screens below them, whose buttons are then not pressable. `mode` ("classic" or "chaos"),
// when given, is the mode button always pressed on the home page (classic while chaos is shut).
void AddMenuPresses(ScreenPresser& presser, const std::string& mode = {});
