/*
 * Lays rectangular hit areas in lanes, as children of one field object, and asks the static 2D
 * queries which of them a point, a box or a line meets. The queries see one shared list of enabled
 * colliders, kept in the order of enabling, and where several match the earliest wins. Moving,
 * hiding, disabling or destroying objects between queries shows how that list and the world bounds
 * follow.
 */
#include "platform/physics2d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/box_collider_2d.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::BoxCollider2D;
using platform::GameObject;
using platform::Physics2D;
using platform::Vector2;

// Each mask is 1 shifted by its layer number: 1 << 11 is 2048 and 1 << 12 is 4096. Change a layer
// and its mask together.
constexpr int kTileLayer = 11;
constexpr int32_t kTileMask = 2048;
constexpr int kStartLayer = 12;
constexpr int32_t kStartMask = 4096;

class Physics2DTest : public testing::WorldTest {
 protected:
  // The base set-up runs before the engine is used to create the parent object for the tiles.
  void SetUp() override {
    WorldTest::SetUp();
    field_ = engine().CreateObject("field");
  }
  // A tile as the play field lays it: the object stands at the tile's bottom in
  // the lane centre, the hit area spans the 270-wide lane up to its top.
  BoxCollider2D* LayTile(const char* name, int lane, float bottom, float height = 486, int layer = kTileLayer) {
    GameObject* tile = field_->AddChild(name);
    tile->SetLayer(layer);
    // Lane centres lie at -405, -135, 135 and 405, so the four lanes of 270 cover x from -540 to
    // 540 without gaps.
    tile->SetLocalPosition({270.0f * lane - 405, bottom, 0});
    // The box is centred on its offset, so half the height lifts its lower edge to the object's
    // own position.
    return tile->AddComponent<BoxCollider2D>(Vector2{270, height}, Vector2{0, height / 2});
  }
  // Parent of every tile from LayTile, so moving, scaling or hiding it affects them all. It may be
  // destroyed and replaced within a test.
  GameObject* field_ = nullptr;
};

TEST_F(Physics2DTest, HitAreaCoversTheObjectScaledInTheWorld) {
  BoxCollider2D* tile = LayTile("tile", 1, 1000);
  EXPECT_EQ(tile->bounds().min, (Vector2{-270, 1000}));
  EXPECT_EQ(tile->bounds().max, (Vector2{0, 1486}));

  field_->SetLocalPosition({0, -100, 0});
  // Scale applies before the parent's offset: the bottom is 2 * 1000 - 100 = 1900, the top 2 *
  // 1486 - 100 = 2872, and the left edge 0.5 * -270 = -135.
  field_->SetLocalScale({0.5f, 2, 1});
  EXPECT_EQ(tile->bounds().min, (Vector2{-135, 1900}));
  EXPECT_EQ(tile->bounds().max, (Vector2{0, 2872}));

  // The negative scale turns x -270..0 into 270..0, so the bounds must be put back in order for
  // min to stay the smaller corner.
  field_->SetLocalScale({-1, 1, 1});  // mirrored: same extent, other side
  EXPECT_EQ(tile->bounds().min, (Vector2{0, 900}));
  EXPECT_EQ(tile->bounds().max, (Vector2{270, 1386}));
}

TEST_F(Physics2DTest, OverlapAreaFindsTheTileUnderATouch) {
  BoxCollider2D* tile = LayTile("tile", 2, 500);  // x 0..270, y 500..986
  LayTile("start", 0, 0, 486, kStartLayer);        // x -540..-270, y 0..486
  struct Case {
    const char* what;
    Vector2 a, b;
    int32_t mask;
    bool hits;
  };
  // Edges count as hits: the box from y 986 to 986.05 touches the top at 986, while the one
  // starting at 986.099 misses. The corners may come in any order. The big box also covers the
  // start tile, which the mask keeps out.
  const Case cases[] = {
      {"touch box inside", {100, 700}, {100, 699.999f}, kTileMask, true},
      {"corners in any order", {100, 699.999f}, {100, 700}, kTileMask, true},
      {"box on the bottom edge", {0, 500}, {0.001f, 499.9f}, kTileMask, true},
      {"box on the top edge", {270, 986.05f}, {270, 986}, kTileMask, true},
      {"just above the top", {100, 986.1f}, {100, 986.099f}, kTileMask, false},
      {"just beside the lane", {270.01f, 700}, {270.01f, 699.999f}, kTileMask, false},
      {"another layer asked for", {100, 700}, {100, 699.999f}, kStartMask, false},
      {"all layers", {100, 700}, {100, 699.999f}, Physics2D::kAllLayers, true},
      {"box that spans the whole tile", {-1000, -1000}, {1000, 3000}, kTileMask, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Physics2D::OverlapArea(c.a, c.b, c.mask), c.hits ? tile : nullptr);
  }
  EXPECT_EQ(Physics2D::OverlapArea({-400, 100}, {-399.999f, 99.9f}, kStartMask)->gameObject().name(), "start");
  // The top edge belongs to the tile: 986 is found, 987 is not.
  EXPECT_EQ(Physics2D::OverlapPoint({135, 986}, kTileMask), tile);
  EXPECT_EQ(Physics2D::OverlapPoint({135, 987}, kTileMask), nullptr);
}

TEST_F(Physics2DTest, LinecastMeetsTilesAlongTheSegment) {
  BoxCollider2D* tile = LayTile("tile", 0, 1000);  // x -540..-270, y 1000..1486
  // The wrong-tap line: 4000 units wide through the touch point, drawn right to left.
  const Vector2 touch{300, 1200};
  // The negative x makes the line start at 2300 and end at -1700. It reaches the tile's right edge
  // at -270 after 2300 + 270 = 2570 units, which is 0.6425 of its 4000.
  const Vector2 diagon{-2000, 0};
  auto hit = Physics2D::Linecast(touch - diagon, touch + diagon, kTileMask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, tile);
  EXPECT_NEAR(hit.point.x, -270, 1e-3f);  // enters at the tile's right edge
  EXPECT_NEAR(hit.point.y, 1200, 1e-3f);
  EXPECT_NEAR(hit.distance, 2570, 1e-2f);
  EXPECT_NEAR(hit.fraction, 2570.0f / 4000, 1e-5f);

  // The same line at height 1500 passes above the tile's top at 1486.
  EXPECT_FALSE(Physics2D::Linecast(Vector2{300, 1500} - diagon, Vector2{300, 1500} + diagon, kTileMask));
  EXPECT_FALSE(Physics2D::Linecast(touch - diagon, touch + diagon, kStartMask));
  EXPECT_FALSE(Physics2D::Linecast({300, 1200}, {-200, 1200}, kTileMask));  // stops short of the tile
  // The line rises one unit for every two across, so it reaches the bottom edge, y 1000, at x
  // -400, within the tile.
  EXPECT_TRUE(Physics2D::Linecast({-600, 900}, {-200, 1100}, kTileMask));    // diagonal through a corner area
  EXPECT_TRUE(Physics2D::Linecast({-400, 2000}, {-400, 0}, kTileMask));      // vertical through it

  // Start and end are equal, so the length is 0. The fraction must still be 0, not the result of
  // dividing by that length.
  auto inside = Physics2D::Linecast({-400, 1100}, {-400, 1100}, kTileMask);  // a point inside
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.fraction, 0);
  EXPECT_EQ(inside.distance, 0);
}

TEST_F(Physics2DTest, OnlyEnabledHitAreasOfActiveObjectsCount) {
  BoxCollider2D* tile = LayTile("tile", 0, 0);
  const Vector2 a{-400, 100}, b{-400, 99.9f};
  ASSERT_EQ(Physics2D::OverlapArea(a, b, kTileMask), tile);

  tile->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), nullptr);
  EXPECT_FALSE(Physics2D::Linecast({-1000, 100}, {1000, 100}, kTileMask));
  tile->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), tile);

  field_->SetActive(false);  // a hidden parent hides its tiles
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), nullptr);
  field_->SetActive(true);
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), tile);

  // The query right after this must already miss the tile, before any frame has passed; the list
  // of colliders is checked for emptiness only after one.
  engine().Destroy(&tile->gameObject());
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), nullptr);
  StepFrames(1);
  EXPECT_TRUE(Physics2D::colliders().empty());
}

TEST_F(Physics2DTest, TheHitAreaLaidFirstWins) {
  // Three tiles overlapping in one lane, laid in this order.
  BoxCollider2D* first = LayTile("first", 1, 0, 1000);
  BoxCollider2D* second = LayTile("second", 1, 400);
  BoxCollider2D* third = LayTile("third", 1, 600);
  // Height 700 lies in all three tiles, which span 0..1000, 400..886 and 600..1086, so only the
  // order of laying can decide.
  const Vector2 a{-135, 700}, b{-135, 699.999f};
  const Vector2 lineStart{2000, 700}, lineEnd{-2000, 700};
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), first);
  EXPECT_EQ(Physics2D::Linecast(lineStart, lineEnd, kTileMask).collider, first);

  // A pooled tile hidden and shown again counts as laid anew.
  first->gameObject().SetActive(false);
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), second);
  first->gameObject().SetActive(true);
  EXPECT_EQ(Physics2D::OverlapArea(a, b, kTileMask), second);
  // Showing the first tile again puts it at the end of the list, not back in its old place.
  EXPECT_EQ(Physics2D::colliders(), (std::vector<BoxCollider2D*>{second, third, first}));

  // The answer does not depend on where along the line a tile lies.
  EXPECT_EQ(Physics2D::Linecast(lineEnd, lineStart, kTileMask).collider, second);
  second->SetEnabled(false);
  EXPECT_EQ(Physics2D::Linecast(lineStart, lineEnd, kTileMask).collider, third);
}

TEST_F(Physics2DTest, QueriesFollowTheOrderOfEnablingAcrossRetiresAndRelays) {
  // Tiles a, b, c, d in lanes 0..3, laid in that order, all y 0..486. A line or a
  // box across every lane meets them all and must answer the earliest enabled;
  // a point in a lane must find its tile exactly while the tile is enabled.
  struct Step {
    char op;  // '-' disable, '+' enable, 'h' hide, 's' show, 'x' destroy: tile;
              // 'H' hide, 'S' show: the whole field
    char tile;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* order;  // the enabled tiles, earliest first
  };
  // Steps run from left to right, and enabling a disabled tile appends it. After {'-', 'a'}, {'+',
  // 'a'} the order is bcda; hiding and showing the whole field then enables the children in the
  // field's order, which gives abcd again. A tile joins only when it is both enabled and shown: b,
  // enabled while hidden, enters at the 's' step.
  const Case cases[] = {
      {"as laid", {}, "abcd"},
      {"the oldest retired", {{'-', 'a'}}, "bcd"},
      {"the oldest retired and laid again goes last", {{'-', 'a'}, {'+', 'a'}}, "bcda"},
      {"one in the middle retired", {{'-', 'c'}}, "abd"},
      {"the newest retired and laid again", {{'-', 'd'}, {'+', 'd'}}, "abcd"},
      {"laid again in another order than retired", {{'-', 'a'}, {'-', 'c'}, {'+', 'c'}, {'+', 'a'}}, "bdca"},
      {"all retired, laid in reverse", {{'-', 'a'}, {'-', 'b'}, {'-', 'c'}, {'-', 'd'}, {'+', 'd'}, {'+', 'c'}, {'+', 'b'}, {'+', 'a'}}, "dcba"},
      {"enabling an enabled one changes nothing", {{'+', 'b'}, {'+', 'a'}}, "abcd"},
      {"disabling twice, enabling once", {{'-', 'b'}, {'-', 'b'}, {'+', 'b'}}, "acdb"},
      {"a pooled tile hidden and shown", {{'h', 'b'}, {'s', 'b'}}, "acdb"},
      {"disabled while hidden stays out when shown", {{'-', 'b'}, {'h', 'b'}, {'s', 'b'}}, "acd"},
      {"enabled while hidden joins when shown", {{'-', 'b'}, {'h', 'b'}, {'+', 'b'}, {'-', 'a'}, {'s', 'b'}}, "cdb"},
      {"destroyed ones leave at once", {{'x', 'c'}, {'x', 'a'}}, "bd"},
      {"the field hidden and shown enables its tiles in field order", {{'-', 'a'}, {'+', 'a'}, {'H', 0}, {'S', 0}}, "abcd"},
      {"retired while the field is hidden", {{'H', 0}, {'-', 'b'}, {'S', 0}, {'+', 'b'}}, "acdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty list to start from, since tiles left from the case before would
    // show up in its order.
    engine().Destroy(field_);
    StepFrames(1);
    ASSERT_TRUE(Physics2D::colliders().empty());
    field_ = engine().CreateObject("field");
    BoxCollider2D* tiles[4];
    for (int lane = 0; lane < 4; ++lane) tiles[lane] = LayTile(std::string(1, char('a' + lane)).c_str(), lane, 0);
    for (const Step& step : c.steps) {
      // Steps on the whole field carry 0 as their tile, and their branches do not use this
      // pointer.
      BoxCollider2D* tile = step.tile ? tiles[step.tile - 'a'] : nullptr;
      switch (step.op) {
        case '-': tile->SetEnabled(false); break;
        case '+': tile->SetEnabled(true); break;
        case 'h': tile->gameObject().SetActive(false); break;
        case 's': tile->gameObject().SetActive(true); break;
        case 'x': engine().Destroy(&tile->gameObject()); break;
        case 'H': field_->SetActive(false); break;
        case 'S': field_->SetActive(true); break;
      }
    }
    std::string order;
    for (BoxCollider2D* collider : Physics2D::colliders()) order += collider->gameObject().name();
    EXPECT_EQ(order, c.order);
    // Taken from the order actually found, so the queries are checked against the collider list
    // itself even if that differs from the expected one.
    BoxCollider2D* earliest = order.empty() ? nullptr : tiles[order[0] - 'a'];
    // The box spans all four lanes and stays within y 0..486, so every enabled tile matches and
    // only the order can decide.
    EXPECT_EQ(Physics2D::OverlapArea({-1000, 100}, {1000, 200}, kTileMask), earliest);
    EXPECT_EQ(Physics2D::Linecast({2000, 200}, {-2000, 200}, kTileMask).collider, earliest);
    // The same line from the other end has to give the same tile, though it meets the lanes in
    // reverse.
    EXPECT_EQ(Physics2D::Linecast({-2000, 200}, {2000, 200}, kTileMask).collider, earliest);
    for (int lane = 0; lane < 4; ++lane) {
      const bool enabled = order.find(char('a' + lane)) != std::string::npos;
      EXPECT_EQ(Physics2D::OverlapPoint({270.0f * lane - 405, 200}, kTileMask), enabled ? tiles[lane] : nullptr)
          << "lane " << lane;
    }
  }
}

// The three tiles stay at the same default position, so their areas coincide and only the order in
// which the scene built them can choose "a".
TEST_F(Physics2DTest, HitAreasOfABuiltSceneCountInBuildOrder) {
  platform::SceneRegistry::Instance().Register("Field", [](platform::Scene& scene) {
    for (const char* name : {"a", "b", "c"}) {
      GameObject* tile = scene.CreateObject(name);
      tile->SetLayer(kTileLayer);
      tile->AddComponent<BoxCollider2D>(Vector2{270, 486}, Vector2{0, 243});
    }
  });
  engine().LoadScene("Field");
  // No frame is stepped after loading, so the colliders must be registered by the time the load
  // returns.
  ASSERT_EQ(Physics2D::colliders().size(), 3u);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 100}, kTileMask)->gameObject().name(), "a");
}

TEST_F(Physics2DTest, LayerMasksSelectTheObjectsLayer) {
  BoxCollider2D* tile = LayTile("tile", 0, 0);
  const Vector2 p{-400, 100};
  tile->gameObject().SetLayer(31);
  // INT32_MIN has only bit 31 set, the sign bit, so the highest layer must work although its mask
  // is negative.
  EXPECT_EQ(Physics2D::OverlapPoint(p, INT32_MIN), tile);
  EXPECT_EQ(Physics2D::OverlapPoint(p, kTileMask), nullptr);
  tile->gameObject().SetLayer(kTileLayer);  // the layer is read at query time
  EXPECT_EQ(Physics2D::OverlapPoint(p, kTileMask), tile);
  EXPECT_EQ(Physics2D::OverlapPoint(p, 0), nullptr);
  // Masks have 32 bits, for layers 0 to 31. Shifting by 40 or by -1 is undefined in C++, so such
  // layers need a range check before the shift, even when all layers are asked for.
  tile->gameObject().SetLayer(40);  // no such layer: never found
  EXPECT_EQ(Physics2D::OverlapPoint(p, Physics2D::kAllLayers), nullptr);
  EXPECT_FALSE(Physics2D::LayerInMask(-1, Physics2D::kAllLayers));
}

}  // namespace
}  // namespace tilefall
