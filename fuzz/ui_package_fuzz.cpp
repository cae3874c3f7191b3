#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/error.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_root.h"
#include "fuzz/fuzz_targets.h"

// A UI package as the screens load it: added (every definition is built then), every component
// made, laid out, advanced and drawn with the shipped font into a small offscreen frame.
int FuzzUiPackage(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<engine::Renderer> renderer = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::RendererOptions options;
    options.fontFile = std::filesystem::path(FuzzAssetRoot()) / "Fonts" / "DejaVuSans-Bold.ttf";
    return engine::Renderer::CreateHeadless(160, 90, options);
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto json = engine::ReadOrderedJson(text, "fuzz");
  if (!json) return 0;
  engine::UIPackage::RemoveAllPackages();
  try {
    engine::UIPackage& package = engine::UIPackage::AddPackage(*json, "fuzz");
    engine::UIRoot root(160, 90);
    for (const auto& name : package.componentNames()) {
      root.AddChild(package.CreateObject(name));
    }
    root.Update(1.0f / 60.0f);
    root.Update(5.0f);
    root.Draw(*renderer);
  } catch (const engine::Error&) {
  }
  engine::UIPackage::RemoveAllPackages();
  return 0;
}
