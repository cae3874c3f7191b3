#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_progress_bar.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

// Main drawn on a 400 x 300 headless frame cleared to black: background #202020, a red picture
// at 20..120 x 20..120, green "HELLO" centred in 200..380 x 20..60, a 50 x 100 blue picture
// scaled into the 40 x 40 loader at 300..340 x 260..300 (so 20 x 40 at x 310..330).
class UIDrawTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    RendererOptions options;
    options.resolver = FolderResolver(TANKARENA_TEST_ASSETS);
    options.fontFile = std::filesystem::path(TANKARENA_TEST_ASSETS) / "Fonts/DejaVuSans-Bold.ttf";
    renderer = Renderer::CreateHeadless(400, 300, std::move(options));
  }
  void TearDown() override {
    renderer.reset();
    UIFixture::TearDown();
  }

  void DrawFrame() {
    renderer->Clear(colors::kBlack);
    root->Draw(*renderer);
    frame = renderer->Capture();
    ASSERT_TRUE(frame);
  }
  SDL_Color At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + x * frame->format->BytesPerPixel, frame->format->BytesPerPixel);
    SDL_Color c;
    SDL_GetRGBA(v, frame->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  static bool Near(SDL_Color c, int r, int g, int b, int tolerance = 6) {
    auto near = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
  }
  // Pixels in a rectangle that are clearly green (the label's colour).
  int GreenIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const SDL_Color c = At(x, y);
        if (c.g > 160 && c.r < 80 && c.b < 80) ++n;
      }
    }
    return n;
  }
  static std::string Show(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }

  std::unique_ptr<Renderer> renderer;
  SurfacePtr frame;
};

TEST_F(UIDrawTest, PicturesAndTextLandWhereTheLayoutPutsThem) {
  DrawFrame();
  EXPECT_TRUE(Near(At(70, 70), 255, 0, 0)) << Show(At(70, 70));
  EXPECT_TRUE(Near(At(22, 118), 255, 0, 0)) << Show(At(22, 118));
  EXPECT_TRUE(Near(At(125, 70), 0x20, 0x20, 0x20)) << "background beside the picture";

  EXPECT_GT(GreenIn(200, 20, 380, 60), 100) << "the label's glyphs";
  EXPECT_EQ(GreenIn(200, 20, 215, 60), 0) << "centred: the left of the box stays empty";
  EXPECT_EQ(GreenIn(365, 20, 380, 60), 0) << "centred: the right of the box stays empty";
  EXPECT_EQ(GreenIn(0, 60, 400, 300), 0) << "no green outside the label";

  EXPECT_TRUE(Near(At(320, 280), 0, 0, 255)) << Show(At(320, 280));
  EXPECT_TRUE(Near(At(305, 280), 0x20, 0x20, 0x20)) << "beside the fitted picture";
  EXPECT_TRUE(Near(At(180, 160), 255, 255, 0)) << "page-0 gear element on page 0";
}

TEST_F(UIDrawTest, VisibilityAlphaPagesAndDisabledChangeThePixels) {
  DrawFrame();
  const SDL_Color buttonOn = At(30, 205);  // the ok button's back, away from its title

  main->GetChild("pic")->SetAlpha(0.5f);
  main->GetController("tabs")->SetSelectedIndex(1);
  Button("ok").SetEnabled(false);
  auto& bar = *main->GetChild("bar")->AsProgressBar();
  bar.SetValue(5.0);
  DrawFrame();
  const SDL_Color half = At(70, 70);
  EXPECT_NEAR(half.r, (255 + 0x20) / 2, 6) << Show(half);
  EXPECT_NEAR(half.g, 0x20 / 2, 6) << Show(half);
  EXPECT_TRUE(Near(At(180, 160), 0x20, 0x20, 0x20)) << "page-0 element hidden on page 1";
  EXPECT_TRUE(Near(At(240, 160), 0, 255, 255)) << "page-1 element shown";
  const SDL_Color buttonOff = At(30, 205);
  EXPECT_LT(buttonOff.b, buttonOn.b - 40) << Show(buttonOn) << " -> " << Show(buttonOff);
  EXPECT_TRUE(Near(At(30, 145), 255, 255, 255)) << "filled half of the bar";
  EXPECT_TRUE(Near(At(110, 145), 0, 0, 0)) << "empty half of the bar";

  main->GetChild("pic")->SetVisible(false);
  main->SetPosition(0.0f, 0.0f);
  DrawFrame();
  EXPECT_TRUE(Near(At(70, 70), 0x20, 0x20, 0x20)) << Show(At(70, 70));
}

TEST_F(UIDrawTest, ScaledParentsScaleAndListsClip) {
  main->SetScale(0.5f, 0.5f);  // about the top-left corner
  auto lists = UIPackage::CreateObject("sample", "Lists");
  lists->SetPosition(0.0f, 150.0f);
  root->AddChild(lists);
  UIList& column = *lists->GetChild("column")->AsList();
  column.SetNumItems(5);
  DrawFrame();
  EXPECT_TRUE(Near(At(35, 35), 255, 0, 0)) << "picture at half size: 10..60";
  EXPECT_FALSE(Near(At(65, 35), 255, 0, 0)) << Show(At(65, 35));
  // Rows 0 and 1 show their blue buy buttons at x 60..100; row 2 (list y 100..140, screen
  // 250..290) lies below the list's 100 pixels and is cut off.
  EXPECT_TRUE(Near(At(80, 165), 0x30, 0x60, 0xC0)) << Show(At(80, 165));
  EXPECT_TRUE(Near(At(80, 215), 0x30, 0x60, 0xC0)) << Show(At(80, 215));
  EXPECT_TRUE(Near(At(80, 270), 0, 0, 0)) << "row 2 lies outside the list: " << Show(At(80, 270));
}

TEST_F(UIDrawTest, StretchedPicturesDrawTheSameFromTheirCopies) {
  // The headless frame is the software renderer: a picture stretched to the same size on two
  // frames is drawn from a copy at that size from then on, with the same pixels, alpha and tint.
  main->SetScale(0.37f, 0.63f);
  main->GetChild("pic")->SetAlpha(0.6f);
  DrawFrame();
  EXPECT_EQ(renderer->scaledCopies().size(), 0u) << "a size seen once is not copied";
  SurfacePtr stretched = std::move(frame);
  DrawFrame();
  ASSERT_GT(renderer->scaledCopies().size(), 0u);
  DrawFrame();
  int differing = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      const SDL_Color a = At(x, y);
      std::swap(frame, stretched);
      const SDL_Color b = At(x, y);
      std::swap(frame, stretched);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // A size that changes every frame (a tween) makes no copies.
  const std::size_t kept = renderer->scaledCopies().size();
  for (int i = 1; i <= 5; ++i) {
    main->SetScale(0.37f + 0.05f * static_cast<float>(i), 0.63f);
    DrawFrame();
  }
  EXPECT_EQ(renderer->scaledCopies().size(), kept);
}

TEST_F(UIDrawTest, GraphHookDrawsInScreenPixels) {
  auto card = UIPackage::CreateObject("sample", "Card");
  card->SetPosition(150.0f, 150.0f);
  root->AddChild(card);
  SDL_FRect seen{};
  card->GetChild("holder")->AsGraph()->SetDrawHook(
      [&](SDL_Renderer* r, const SDL_FRect& rect, float) {
        seen = rect;
        SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
        SDL_RenderFillRectF(r, &rect);
      });
  DrawFrame();
  EXPECT_FLOAT_EQ(seen.x, 150.0f);
  EXPECT_FLOAT_EQ(seen.w, 80.0f);
  EXPECT_TRUE(Near(At(190, 190), 255, 0, 255)) << Show(At(190, 190));
}

}  // namespace
}  // namespace engine::testing
