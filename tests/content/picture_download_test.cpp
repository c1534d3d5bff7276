// Pictures from an address, from a real HTTP server on 127.0.0.1, drawn by the
// software renderer like packed ones.
#include "content/picture_download.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/debug.h"
#include "platform/ui/ui_sprite.h"
#include "support/local_http_server.h"
#include "support/step_until.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

// A 4 x 4 picture, all pure green, as PNG bytes.
std::string GreenPng(const std::string& folder) {
  // The picture goes through a file because IMG_SavePNG writes to a path, and the bytes are then
  // read back. SDL_MapRGBA packs the colour for the surface's own format, so the ARGB order needs
  // no care here.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
  const std::string path = folder + "/green.png";
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PictureDownloadTest : public testing::RenderTest {
 protected:
  // RemotePictures is reached through static calls, not through the fixture, so pictures left in
  // it would still be there for the next test.
  void TearDown() override {
    platform::RemotePictures::Clear();
    RenderTest::TearDown();
  }
  // Frames of `dt` game seconds while the server answers.
  void StepUntil(const std::function<bool()>& done, double dt = 0.05) { testing::StepUntil(done, dt); }
  testing::LocalHttpServer server;
};

TEST_F(PictureDownloadTest, ADownloadedSpriteIsDrawnByTheNameItIsGiven) {
  server.Serve("/friend.png", GreenPng(assetsDir_));
  // The marker tells "not called back yet" from the empty name that a failed download gives, so
  // the wait ends on either result.
  std::string name = "<none>";
  DownloadSprite(server.Url("/friend.png"), [&](const std::string& sprite) { name = sprite; });
  StepUntil([&] { return name != "<none>"; });
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix test.
  ASSERT_EQ(name.rfind("remote/", 0), 0u) << name;

  AddCamera({0, 0, 0}, {0, 0, 1, 1});
  auto* object = engine().CreateObject("Friend");
  auto* sprite = object->AddComponent<platform::UISprite>();
  sprite->SetSpriteName(name);
  sprite->SetSize({400, 400});
  Draw();
  // One pixel is enough: the source is green throughout, so stretching 4 x 4 to 400 x 400 has no
  // other colour to blend in.
  EXPECT_TRUE(testing::SameColor(output_->PixelAt(270, 480), {0, 255, 0, 255}))
      << testing::Describe(output_->PixelAt(270, 480));
}

TEST_F(PictureDownloadTest, ATextureComesWithItsPixels) {
  server.Serve("/friend.png", GreenPng(assetsDir_));
  std::shared_ptr<const platform::DecodedPicture> picture;
  bool done = false;
  DownloadTexture(server.Url("/friend.png"), [&](auto p) {
    picture = std::move(p);
    done = true;
  });
  StepUntil([&] { return done; });
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 4);
  EXPECT_EQ(picture->height, 4);
  // 4 x 4 pixels of 4 bytes each make 64, in the order red, green, blue, alpha. The assertion also
  // guards the indexing below.
  ASSERT_EQ(picture->rgba.size(), 64u);
  EXPECT_EQ(picture->rgba[0], 0);
  EXPECT_EQ(picture->rgba[1], 255);
  EXPECT_EQ(picture->rgba[3], 255);
}

TEST_F(PictureDownloadTest, WhatIsNoPictureOrNeverComesGivesNothing) {
  // The address ends in .png but the body is a page, so only the bytes themselves can show that it
  // is no picture.
  server.Serve("/page.png", "<html>not found</html>");
  server.ServeStalling("/stalled.png", 1000);
  platform::LogCapture log;
  std::string page = "<none>", stalled = "<none>";
  // Read before the requests go out, so the 14 seconds below can't start later than the stalled
  // request does.
  const double started = engine().Time().realtimeSinceStartup;
  DownloadSprite(server.Url("/page.png"), [&](const std::string& sprite) { page = sprite; });
  DownloadSprite(server.Url("/stalled.png"), [&](const std::string& sprite) { stalled = sprite; });
  StepUntil([&] { return page != "<none>"; });
  EXPECT_EQ(page, "");
  EXPECT_TRUE(log.ContainsSubstring("Picture download of " + server.Url("/page.png") + " failed: not a picture"));
  // Fifteen seconds without progress, counted from the request (the wait for the
  // page above may have taken some of them on a busy machine).
  while (engine().Time().realtimeSinceStartup - started < 14 && stalled == "<none>") StepFrames(1, 0.1);
  // Still the marker after 14 seconds: the timeout must not come early. The next wait steps 0.5 s
  // a frame to get past it quickly.
  EXPECT_EQ(stalled, "<none>");
  StepUntil([&] { return stalled != "<none>"; }, 0.5);
  EXPECT_EQ(stalled, "");
  EXPECT_TRUE(log.Contains("Picture download of " + server.Url("/stalled.png") + " failed: Request timed out"));
}

}  // namespace
}  // namespace tilefall
