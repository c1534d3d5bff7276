/*
 * Checks the defaults of a song record, its leaderboard eligibility decision and its JSON form,
 * and then the JSON form of a store whose lists share song objects. For eligibility, the song's
 * storeID is the key into a source of thresholds and best results, which is either passed to the
 * call or installed globally. The JSON tests write a full record, compare its exact text and read
 * it back, then read an object with damaged members to see which ones fall back to their defaults.
 */
#include "core/catalogue/song_data_model.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/catalogue/song_leaderboard_source.h"
#include "core/catalogue/store_data_model.h"

namespace tilefall {
namespace {

// Holds thresholds and best results that a test can fill by hand. An id with no entry reports 0,
// the same as a song that was never played, and the initial thresholds ask for one star and no
// score.
class FakeLeaderboardSource : public SongLeaderboardSource {
 public:
  int32_t stars = 1;
  int32_t score = 0;
  std::map<std::string, int32_t> bestStars, bestScore;

  int32_t StarsRequired() const override { return stars; }
  int32_t ScoreRequired() const override { return score; }
  // The lookup tests for the key first because at() throws on a missing one, and operator[] cannot
  // be used in a const method.
  int32_t BestStars(const std::string& id) const override { return bestStars.count(id) ? bestStars.at(id) : 0; }
  int32_t BestScore(const std::string& id) const override { return bestScore.count(id) ? bestScore.at(id) : 0; }
};

TEST(SongDataModel, StartsWithTheRecordDefaults) {
  const SongDataModel song;
  EXPECT_EQ(song.ID, 0);
  EXPECT_TRUE(song.name.empty());
  EXPECT_EQ(song.maxBPM, 0.0f);
  EXPECT_EQ(song.speedModifier, 0.0f);
  EXPECT_EQ(song.battleSpeedFactor, 1.0f);
  EXPECT_FALSE(song.speedPerStar.has_value());
  EXPECT_EQ(song.type, SongItemType::Normal);
  // The enum's number is what reaches the JSON text ("type":2 further down), so renumbering it
  // would change the meaning of stored records.
  EXPECT_EQ(static_cast<int32_t>(SongItemType::New), 2);
  EXPECT_EQ(static_cast<int32_t>(SongGlobalLeaderboardStatus::LackScore), 2);
}

TEST(SongDataModel, LeaderboardEligibilityFollowsStarsThenScore) {
  struct Case {
    int32_t starsRequired, scoreRequired, bestStars, bestScore;
    SongGlobalLeaderboardStatus expected;
  };
  using S = SongGlobalLeaderboardStatus;
  // A positive star threshold settles the result by itself. The score counts only when no stars
  // are required: with 0 stars and 500 points required, 499 gives LackScore and 500 is enough. A
  // threshold of zero or below asks for nothing.
  const Case cases[] = {
      {1, 0, 0, 0, S::LackStars},      // never played
      {1, 0, 1, 0, S::Eligible},
      {3, 0, 2, 999, S::LackStars},    // the star threshold decides alone
      {3, 500, 3, 0, S::Eligible},     // ...even when the score is short
      {0, 500, 3, 499, S::LackScore},
      {0, 500, 0, 500, S::Eligible},
      {-1, 0, 0, 0, S::Eligible},
      {0, -5, 0, 0, S::Eligible},
  };
  SongDataModel song;
  song.storeID = "copper_rain";
  for (const auto& c : cases) {
    FakeLeaderboardSource source;
    source.stars = c.starsRequired;
    source.score = c.scoreRequired;
    source.bestStars[song.storeID] = c.bestStars;
    source.bestScore[song.storeID] = c.bestScore;
    // These results would pass every case, so a lookup under the wrong key would turn the
    // LackStars and LackScore rows into Eligible.
    source.bestStars["other"] = 3;
    source.bestScore["other"] = 100000;
    EXPECT_EQ(song.GlobalLeaderboardEligibility(source), c.expected)
        << c.starsRequired << " " << c.scoreRequired << " " << c.bestStars << " " << c.bestScore;
    EXPECT_EQ(song.CanViewGlobalLeaderboard(source), c.expected == S::Eligible);
  }
}

TEST(SongDataModel, UsesTheInstalledSourceOrTheBuiltInThresholds) {
  SongDataModel song;
  song.storeID = "a";
  // Nothing installed: one star required, no best results known.
  EXPECT_EQ(song.GlobalLeaderboardEligibility(), SongGlobalLeaderboardStatus::LackStars);
  EXPECT_FALSE(song.CanViewGlobalLeaderboard());

  FakeLeaderboardSource source;
  source.bestStars["a"] = 2;
  // The source is a local object held by a global pointer, so it must be uninstalled before this
  // test ends. The checks in between use EXPECT, which lets the test reach that call even when one
  // fails.
  SongLeaderboardSource::Install(&source);
  EXPECT_TRUE(song.CanViewGlobalLeaderboard());
  SongLeaderboardSource::Install(nullptr);
  EXPECT_FALSE(song.CanViewGlobalLeaderboard());
}

TEST(SongDataModel, JsonUsesTheFieldNamesAndReadsBack) {
  SongDataModel song;
  song.ID = 2;
  song.name = "Copper Rain";
  song.author = "The Lamplighters";
  song.songURL = "https://cdn.example.invalid/c.mp3";
  song.storeID = "copper_rain";
  song.version = 3;
  song.pricePrimary = -2;
  song.starsToUnlock = 3;
  song.LvToUnlock = 4;
  song.maxBPM = 128;
  song.ticksPerTile = 240;
  song.speedModifier = 1.2f;
  song.battleSpeedFactor = 1.1f;
  song.speedPerStar = std::vector<float>{1.2f, 1.4f};
  song.type = SongItemType::New;
  song.isZuzevUveza = 1;

  // This JSON type sorts its keys by byte, so capitals come first whatever the order of writing.
  // Widening 1.2f to double would print 1.2000000476837158, so the expected 1.2 pins the short
  // form of floats.
  const nlohmann::json j = song;
  EXPECT_EQ(j.dump(),
            "{\"ID\":2,\"LvToUnlock\":4,\"author\":\"The Lamplighters\",\"battleSpeedFactor\":1.1,"
            "\"isZuzevUveza\":1,\"maxBPM\":128.0,\"name\":\"Copper Rain\",\"pricePrimary\":-2,"
            "\"songURL\":\"https://cdn.example.invalid/c.mp3\",\"speedModifier\":1.2,\"speedPerStar\":[1.2,1.4],"
            "\"starsToUnlock\":3,\"storeID\":\"copper_rain\",\"ticksPerTile\":240,\"type\":2,\"version\":3}");
  EXPECT_EQ(j.get<SongDataModel>(), song);

  const nlohmann::ordered_json ordered = song;
  EXPECT_EQ(ordered.begin().key(), "ID") << "declaration order";

  // An absent list is written as null instead of being left out, and null reads back as absent.
  song.speedPerStar.reset();
  EXPECT_TRUE(nlohmann::json(song)["speedPerStar"].is_null());
  EXPECT_EQ(nlohmann::json(song).get<SongDataModel>(), song);
}

TEST(SongDataModel, JsonReadingKeepsDefaultsForMissingOrWrongMembers) {
  // Each bad member falls back alone while its neighbours are still read. One string inside
  // speedPerStar drops the whole list, 1e300 is beyond the largest float (about 3.4e38), and the
  // unknown member is ignored.
  const auto j = nlohmann::json::parse(
      R"({"ID":"seven","name":null,"storeID":"s","version":4294967296,"pricePrimary":12,
          "speedPerStar":[1,"x"],"maxBPM":1e300,"speedModifier":2.5,"extra":true})");
  const auto song = j.get<SongDataModel>();
  EXPECT_EQ(song.ID, 0);
  EXPECT_EQ(song.name, "");
  EXPECT_EQ(song.storeID, "s");
  EXPECT_EQ(song.version, 0) << "out of int32 range";
  EXPECT_EQ(song.pricePrimary, 12);
  EXPECT_EQ(song.maxBPM, 0.0f) << "does not fit a float";
  EXPECT_EQ(song.speedModifier, 2.5f);
  EXPECT_FALSE(song.speedPerStar.has_value());
  EXPECT_EQ(song.battleSpeedFactor, 1.0f);
  // A value that is not an object at all gives a record of defaults instead of an exception.
  EXPECT_EQ(nlohmann::json::array().get<SongDataModel>(), SongDataModel{});
}

TEST(StoreDataModel, JsonWritesEveryList) {
  StoreDataModel store;
  auto song = std::make_shared<SongDataModel>();
  song->ID = 5;
  // One object goes into two lists, and the JSON spells it out in full under each, so the sharing
  // does not survive in the text.
  store.listAllSongs.push_back(song);
  store.listPremiumSongs.push_back(song);
  const nlohmann::json j = store;
  EXPECT_EQ(j["version"], 0);
  EXPECT_EQ(j["listAllSongs"][0]["ID"], 5);
  EXPECT_EQ(j["listPremiumSongs"][0]["ID"], 5);
  // An empty list must be written as [] and not as null. On a non-const value, operator[] adds a
  // null for a missing key, so a list left out would fail this check without throwing.
  EXPECT_TRUE(j["listHotSongs"].is_array() && j["listHotSongs"].empty());
  EXPECT_TRUE(j["listNewSongs"].is_array());
  EXPECT_TRUE(j["listNormalSongs"].is_array());
}

}  // namespace
}  // namespace tilefall
