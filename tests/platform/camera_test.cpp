/*
 * Checks how an orthographic camera maps between screen pixels, viewport fractions and world
 * units, and how the list of active cameras is kept. The visible height is set in units, the width
 * follows from the aspect of the camera's part of the screen, and the centre is the world position
 * of the object that carries the camera. Screen size and camera list are static state shared by
 * the cameras, so tests that change the size do so before converting points, and ResetWorld has to
 * restore both.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/debug.h"
#include "platform/engine.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Camera;
using platform::CameraClearFlags;
using platform::Vector3;

class CameraTest : public testing::WorldTest {
 protected:
  // The height is the full visible height in units, not half of it. The object is placed first,
  // because the camera has no position of its own.
  Camera* MakeCamera(const char* name, float height, Vector3 at = {}) {
    auto* object = engine().CreateObject(name);
    object->SetLocalPosition(at);
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographicHeight(height);
    return camera;
  }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera `activeHeight` units tall on a screen 1080 units wide: the screen's
// bottom edge is camY - activeHeight / 2, its top camY + activeHeight / 2, and the
// touch line 486 units above the bottom sits at the matching screen height.
TEST_F(CameraTest, ShowsActiveHeightUnitsCentredOnItsObject) {
  struct Case {
    int screenW, screenH;
    float activeHeight, camY;
  };
  const Case cases[] = {
      {1080, 1920, 1920, 0},       // the design screen, at run start
      {1080, 1920, 1920, 5321.5f},  // scrolled up
      {1080, 2340, 2340, 1000},     // a taller phone: more units shown, same width
      {720, 1280, 1920, -250},      // a smaller screen of the design aspect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenW << "x" << c.screenH << " camY " << c.camY);
    Camera::SetScreenSize(c.screenW, c.screenH);
    Camera* camera = MakeCamera("note camera", c.activeHeight, {0, c.camY, -10});
    const float sh = static_cast<float>(c.screenH), sw = static_cast<float>(c.screenW);
    // The visible width is activeHeight * sw / sh, which is 1080 units in all four cases, e.g.
    // 1920 * 720 / 1280. The z passed in is a distance from the camera: 10 added to the camera's
    // -10 gives world z 0, while 0 gives -10.
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {-c.activeHeight * sw / sh / 2, c.camY - c.activeHeight / 2, 0});
    ExpectNear(camera->ScreenToWorldPoint({sw, sh, 10}), {c.activeHeight * sw / sh / 2, c.camY + c.activeHeight / 2, 0});
    ExpectNear(camera->ScreenToWorldPoint({sw / 2, sh / 2, 0}), {0, c.camY, -10});
    const float touchLineScreenY = 486 * sh / c.activeHeight;
    EXPECT_NEAR(camera->ScreenToWorldPoint({0, touchLineScreenY, 0}).y, c.camY - c.activeHeight / 2 + 486, 1e-2f);
    engine().Destroy(&camera->gameObject());
  }
}

TEST_F(CameraTest, ARectangleOfTheScreenNarrowsTheViewAndItsConversions) {
  Camera* camera = MakeCamera("right half", 1920);
  // The right half is 540 pixels wide and shows 540 units, from -270 to 270. Its centre is at
  // pixel 540 + 270 = 810, and its left edge, pixel 540, maps back to -270.
  camera->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 1920.0f);
  EXPECT_EQ(camera->pixelWidth(), 540);
  // The eye is at the rectangle's centre; viewport points count within the rectangle.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 810, 1e-3f);
  EXPECT_NEAR(camera->WorldToViewportPoint({270, 0, 0}).x, 1, 1e-5f);
  const auto back = camera->ScreenToWorldPoint({540, 960, 0});
  EXPECT_NEAR(back.x, -270, 1e-3f);
  // The parts outside the screen are cut off: x runs from 0.8 to 1.3 and keeps a width of 0.2, y
  // runs from -1 to 1 and keeps 0 to 1.
  camera->SetRect({0.8f, -1, 0.5f, 2});  // kept on the screen
  EXPECT_FLOAT_EQ(camera->rect().x, 0.8f);
  EXPECT_FLOAT_EQ(camera->rect().y, 0);
  EXPECT_NEAR(camera->rect().width, 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(camera->rect().height, 1);
}

TEST_F(CameraTest, DesignScreenShowsTheFourLanesEdgeToEdge) {
  Camera* camera = MakeCamera("note camera", 1920);
  EXPECT_EQ(Camera::screenWidth(), 1080);
  EXPECT_EQ(Camera::screenHeight(), 1920);
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
  // Lane centres -405, -135, 135, 405 fall at the middle of each quarter of the screen.
  for (int lane = 0; lane < 4; ++lane) {
    const float x = 270.0f * lane - 405;
    // One unit is one pixel here and world x 0 is at pixel 540, so lane 0 at -405 lands on 135 and
    // each further lane 270 pixels to the right.
    EXPECT_NEAR(camera->WorldToScreenPoint({x, 0, 0}).x, 135.0f + 270.0f * lane, 1e-3f);
  }
}

TEST_F(CameraTest, ViewportHeightOfAPointRunsFromBottomToTop) {
  Camera* camera = MakeCamera("note camera", 1920, {0, 3000, 0});
  // Half of the 1920 visible units lie below the centre, so the bottom edge is at 2040. A point
  // 2000 above it gives about 1.04, which lets callers tell that it is off the screen.
  const float bottom = 3000 - 960;
  EXPECT_NEAR(camera->WorldToViewportPoint({0, bottom, 0}).y, 0, 1e-6f);
  EXPECT_NEAR(camera->WorldToViewportPoint({0, bottom + 486, 0}).y, 486.0f / 1920, 1e-6f);
  EXPECT_NEAR(camera->WorldToViewportPoint({0, 3000, 0}).y, 0.5f, 1e-6f);
  EXPECT_NEAR(camera->WorldToViewportPoint({0, bottom + 1920, 0}).y, 1, 1e-6f);
  EXPECT_GT(camera->WorldToViewportPoint({0, bottom + 2000, 0}).y, 1);  // above the screen: not clamped
  EXPECT_NEAR(camera->ScreenToViewportPoint({540, 480, 0}).y, 0.25f, 1e-6f);
  EXPECT_NEAR(camera->ScreenToViewportPoint({540, 480, 0}).x, 0.5f, 1e-6f);
}

TEST_F(CameraTest, ConversionsRoundTripAndFollowTheObjectInTheWorld) {
  // The camera is a child of a moved, scaled parent: it sees from its world position.
  auto* rig = engine().CreateObject("rig");
  rig->SetLocalPosition({100, 200, 0});
  rig->SetLocalScale({2, 2, 1});
  auto* holder = rig->AddChild("camera");
  holder->SetLocalPosition({10, 50, -5});
  auto* camera = holder->AddComponent<Camera>();
  camera->SetOrthographicSize(800);
  // The parent's scale applies to the child's offset before the parent's position is added: 100 +
  // 2 * 10 = 120 and 200 + 2 * 50 = 300. The z scale is 1, so -5 stays.
  ASSERT_EQ(holder->position(), (Vector3{120, 300, -5}));
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 5}), {120, 300, 0});

  // The last point lies outside the screen on purpose: a conversion that clamped to the edges
  // would not bring it back. The differing z values must survive the round trip too.
  const Vector3 screens[] = {{0, 0, 0}, {1080, 1920, 3}, {17.5f, 1500.25f, 0}, {-40, 2500, 1}};
  for (Vector3 s : screens) ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s, 2e-3f);
  const Vector3 worlds[] = {{120, 300, 0}, {-700, 1400, 2}, {3.25f, -99, 0}};
  for (Vector3 w : worlds) ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(w)), w, 2e-3f);
  ExpectNear(camera->ViewportToScreenPoint(camera->ScreenToViewportPoint({300, 900, 0})), {300, 900, 0});

  // Scrolling the camera through its object moves what a screen point shows.
  const float before = camera->ScreenToWorldPoint({540, 0, 0}).y;
  holder->SetLocalPosition({10, 50 + 250, -5});
  EXPECT_NEAR(camera->ScreenToWorldPoint({540, 0, 0}).y - before, 500, 1e-3f);  // parent scale 2
}

TEST_F(CameraTest, ListsEnabledCamerasByDepthThenEnableOrder) {
  Camera* ui = MakeCamera("ui", 1920);
  Camera* notes = MakeCamera("notes", 1920);
  Camera* background = MakeCamera("background", 1920);
  ui->SetDepth(5);
  notes->SetDepth(1);
  background->SetDepth(1);
  // The two cameras of depth 1 stay in the order they were enabled, and ui comes last although it
  // was created first. Later SetDepth calls move a camera in the list without enabling it again.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{notes, background, ui}));

  ui->SetDepth(-1);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui, notes, background}));
  ui->SetDepth(14);  // raised above the others, as for a popup
  EXPECT_EQ(Camera::allCameras().back(), ui);

  // Two different switches are used: an inactive object and a disabled component both take the
  // camera off the list.
  notes->gameObject().SetActive(false);
  background->SetEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui}));
  notes->gameObject().SetActive(true);  // enabled again: after the others of its depth
  background->SetEnabled(true);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{notes, background, ui}));

  engine().Destroy(&ui->gameObject());
  // The destroyed camera has to leave the list at once, before a frame is stepped, or a caller
  // could still be handed a pointer to it.
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  StepFrames(1);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{notes, background}));
}

TEST_F(CameraTest, ClearFlagsAndCullingMask) {
  Camera* camera = MakeCamera("solid", 1920);
  EXPECT_EQ(camera->clearFlags(), CameraClearFlags::SolidColor);
  camera->SetClearFlags(CameraClearFlags::Nothing);
  EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Nothing);

  EXPECT_TRUE(camera->DrawsLayer(0));
  EXPECT_TRUE(camera->DrawsLayer(31));
  // Each bit of the mask stands for one layer: 2048 is bit 11 and 4096 is bit 12, so the
  // neighbouring layers 10 and 13 are not drawn.
  camera->SetCullingMask(2048 | 4096);
  EXPECT_FALSE(camera->DrawsLayer(0));
  EXPECT_TRUE(camera->DrawsLayer(11));
  EXPECT_TRUE(camera->DrawsLayer(12));
  EXPECT_FALSE(camera->DrawsLayer(13));
  camera->SetCullingMask(INT32_MIN);  // layer 31 alone
  EXPECT_TRUE(camera->DrawsLayer(31));
  // Layers outside 0 to 31 have no bit and must give false. Shifting a 32-bit value by 32 or -1 is
  // undefined in C++, so the range has to be checked first.
  EXPECT_FALSE(camera->DrawsLayer(32));
  EXPECT_FALSE(camera->DrawsLayer(-1));
}

TEST_F(CameraTest, RefusesAnEmptyScreenAndResetsWithTheWorld) {
  platform::LogCapture log;
  Camera::SetScreenSize(0, 1920);
  EXPECT_TRUE(log.Contains("Screen size 0x1920 refused: both sides must be at least one pixel"));
  // A refused size leaves the previous one in force; a height or width of zero would otherwise end
  // up in the aspect division.
  EXPECT_EQ(Camera::screenWidth(), 1080);

  Camera::SetScreenSize(1080, 2400);
  MakeCamera("notes", 2400);
  // The taller screen and the camera are left in place on purpose, so that the reset itself has to
  // bring back 1920 and empty the list. Without that, static state would carry over into the next
  // test.
  platform::Engine::ResetWorld();
  EXPECT_EQ(Camera::screenHeight(), 1920);
  EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace tilefall
