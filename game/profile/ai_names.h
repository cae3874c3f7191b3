#pragma once

// The fixed nicknames of the computer-driven tanks (UserData::InitAIData copies them into the
// pool). A round draws ten of them.
inline constexpr const char* kAINicknames[] = {
    "NightHawk",   "IronFang",    "RustyBolt",   "xXSniperXx",    "TurboTurtle", "ShellShock",
    "Gearhead99",  "MadMortar",   "PixelPanzer", "SteelRain",     "DustDevil",   "BoomKing",
    "Lt_Crunch",   "TankYouVery", "Ricochet",    "CaptainKaboom", "Wolfpack7",   "SgtSprocket",
    "HullBreaker", "ZeroRecoil",  "BigBertha",   "TreadLightly",  "Flak_Jack",   "GrimTracks",
    "NoobSlayer",  "Havoc_42",    "CobaltCrush", "Blitzy",        "ArmorAmy",    "DieselDan",
    "ToxicTurret", "LuckyLoader", "RedBaron2k",  "Mr_Muzzle",     "Thunderclap", "QuietStorm",
    "ChromeCobra", "Pancake",     "ViperVolt",
};
static_assert(sizeof(kAINicknames) / sizeof(kAINicknames[0]) == 39);
