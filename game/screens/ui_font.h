#pragma once

#include <filesystem>
#include <string_view>

namespace engine {
class Resources;
}

// The screens' default font name, as the layouts were drawn for it.
inline constexpr const char* kDefaultUIFont = "MagistralBlackC";

// The font file that a UI font name maps to through "Fonts/fonts" (a JSON object: font name to a
// file in the Fonts folder). A name without an entry, an unreadable map or a missing file falls
// back to the shipped DejaVu Sans Bold, with a log line.
std::filesystem::path UIFontFile(engine::Resources& resources, std::string_view name);
