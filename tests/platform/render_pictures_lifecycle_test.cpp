// Pictures follow the screens: loaded when a screen or layout is built, released
// when it goes, read again (and drawn right) when it comes back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/game_object.h"
#include "platform/render/picture_cache.h"
#include "platform/render/screen_pictures.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_sprite.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using platform::Color;
using platform::GameObject;
using platform::PictureCache;
using platform::Scene;
using platform::ScreenPictures;

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};

// Each test reads three signs: the centre pixel tells what was drawn, loadedCount() what the cache
// holds now, and uploads() how many pictures it has taken in so far. The last two together tell a
// picture that stayed from one that was released and read again.
class RenderPicturesLifecycleTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SavePicture("red", 255, 0, 0);
    SavePicture("green", 0, 255, 0);
    SavePicture("blue", 0, 0, 255);
    AddCamera({0, 0, 0}, {0, 0, 1, 1});  // a blue screen under the sheets
    // "Sheet": one red square over the screen's centre.
    platform::SceneRegistry::Instance().Register("Sheet", [](Scene& scene) {
      // Runs at each load of "Sheet", so a reopened sheet gets a new Square that asks for its
      // picture by name again.
      auto* sprite = scene.CreateObject("Square")->AddComponent<platform::UISprite>();
      sprite->SetSpriteName("test/red");
      sprite->SetSize({400, 400});
    });
  }
  void TearDown() override {
    // Kept scenes are static state that outlives a test. Were "Sheet" still kept, the test that
    // expects 0 loaded pictures after unloading it would find 1.
    ScreenPictures::ClearKeptScenes();
    RenderTest::TearDown();
  }
  // Writes an opaque 16 x 16 PNG of one colour, which sprites then name as "test/" plus `name`.
  // Its size does not matter to the checks, since the sprites set their own.
  void SavePicture(const char* name, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
    IMG_SavePNG(surface, (fs::path(assetsDir_) / "pictures" / "test" / (std::string(name) + ".png")).c_str());
    SDL_FreeSurface(surface);
  }
  PictureCache& pictures() { return output_->scene().pictures(); }
  // The middle of a 540 x 960 output. The 400-unit square covers x 170 to 370 and y 380 to 580
  // there at half size, so this pixel is well inside it.
  SDL_Color Centre() { return output_->PixelAt(270, 480); }
};

TEST_F(RenderPicturesLifecycleTest, AScreensPictureGoesWithItAndIsReadAgainWhenItReopens) {
  Output();
  Scene* sheet = engine().LoadScene("Sheet", platform::LoadSceneMode::Additive);
  Draw();
  EXPECT_TRUE(testing::SameColor(Centre(), kRed)) << testing::Describe(Centre());
  // Green and blue are on disk too, but nothing in the sheet names them.
  EXPECT_EQ(pictures().loadedCount(), 1);

  engine().UnloadScene(sheet);
  Draw();
  // Checked after one more frame, so the test does not ask that the picture goes within
  // UnloadScene itself.
  EXPECT_EQ(pictures().loadedCount(), 0);
  EXPECT_TRUE(testing::SameColor(Centre(), kBlue)) << testing::Describe(Centre());

  engine().LoadScene("Sheet", platform::LoadSceneMode::Additive);
  Draw();
  EXPECT_TRUE(testing::SameColor(Centre(), kRed)) << "reloaded: " << testing::Describe(Centre());
  EXPECT_EQ(pictures().loadedCount(), 1);
  // The count runs on through a release: one for the first opening, one for the second.
  EXPECT_EQ(pictures().uploads(), 2);
}

TEST_F(RenderPicturesLifecycleTest, AKeptScreensPicturesStayOnceLoaded) {
  // Named before the first load, so the sheet is already a kept one when it is unloaded.
  ScreenPictures::KeepScene("Sheet");
  Output();
  Scene* sheet = engine().LoadScene("Sheet", platform::LoadSceneMode::Additive);
  Draw();
  engine().UnloadScene(sheet);
  Draw();
  // The square is gone, yet its picture stays; without KeepScene this count would be 0, as in the
  // test above.
  EXPECT_EQ(pictures().loadedCount(), 1);
  engine().LoadScene("Sheet", platform::LoadSceneMode::Additive);
  Draw();
  EXPECT_TRUE(testing::SameColor(Centre(), kRed)) << testing::Describe(Centre());
  EXPECT_EQ(pictures().uploads(), 1);  // not read again
}

TEST_F(RenderPicturesLifecycleTest, ALayoutsPicturesAreLoadedWhenItIsBuiltEvenUnseenAndGoWithIt) {
  Output();
  GameObject* parent = engine().CreateObject("Screen");
  // A hidden sprite and a toggle's "on" picture are not drawn yet, but loaded
  // with the layout so that showing them reads no file.
  constexpr const char* kLayout = R"({"name": "Sheet", "children": [
    {"name": "Shown", "kind": "sprite", "picture": "test/red", "size": [400, 400]},
    {"name": "Hidden", "kind": "sprite", "picture": "test/green", "size": [100, 100], "active": false},
    {"name": "Sound", "kind": "toggle", "picture": "test/green", "pictureOn": "test/blue", "isOn": false,
     "size": [100, 100], "position": [0, -400]}]})";
  platform::Layout* layout = platform::Layout::LoadText(kLayout, "layouts/sheet.json", *parent, {});
  ASSERT_NE(layout, nullptr);
  Draw();
  EXPECT_TRUE(testing::SameColor(Centre(), kRed)) << testing::Describe(Centre());
  // The layout names four pictures, but green twice, and the cache counts it once: red, green and
  // blue make 3.
  EXPECT_EQ(pictures().loadedCount(), 3);
  const long uploads = pictures().uploads();

  engine().Destroy(&layout->gameObject());
  Draw();
  EXPECT_EQ(pictures().loadedCount(), 0);
  // Taking the layout down and drawing the empty screen must read nothing, whatever the count was
  // before.
  EXPECT_EQ(pictures().uploads(), uploads);
  EXPECT_TRUE(testing::SameColor(Centre(), kBlue)) << testing::Describe(Centre());
}

}  // namespace
}  // namespace tilefall
