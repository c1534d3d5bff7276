// The content packed with the game and the files of the development file host:
// every table reads, every catalogue song has its chart and its audio, and the
// catalogue covers every kind of song the game handles. The tables are read with
// small readers of their own here, independent of the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue/store_data_parser.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Row = std::vector<std::string>;

// Relative to Assets(). It ends in a slash because file names are appended to it as text before
// the path is joined.
const std::string kBuiltin =
    "bin/12473f722e852e14caeca0d137776df8/c7e0c08e3a9e0f6459899e43c7f206f9/"
    "c6f11eb0ceeb5e044b3199208e1a99bf/0677451f1b02e78498a8e3a79da7a161/";
// The closing slash matters: cutting this prefix off a song address must leave a relative path. A
// path that began with a slash would replace Remote() when joined to it instead of extending it.
const std::string kHost = "http://127.0.0.1:8765/";
// The order is part of the check: CheckedLocalisation compares the header cells with this list one
// by one, and column i of a localisation row belongs to entry i - 1.
const std::vector<std::string> kLanguages = {"English", "Indonesian", "Portuguese", "Spanish", "Japanese",
                                             "French",  "Vietnamese", "Korean",     "Russian", "Arabic",
                                             "German",  "Italian",    "Turkish"};
// Names of the flag pictures without their extension. They differ from kLanguages in "Portugeese"
// and "Germany", so the one list cannot stand in for the other.
const std::vector<std::string> kFlags = {"English", "Indonesian", "Portugeese", "Spanish", "Japanese",
                                         "French",  "Vietnamese", "Korean",     "Russian", "Arabic",
                                         "Germany", "Italian",    "Turkish"};

// Without the environment variable the path is relative, so the tests must then run from the
// directory that holds assets.
fs::path Assets() {
  const char* dir = std::getenv("TILEFALL_ASSETS");
  return dir ? fs::path(dir) : fs::path("assets");
}
// The directory beside the assets. For plain "assets" the parent is empty and this is "remote" in
// the working directory. TILEFALL_ASSETS has to come without a closing slash, since parent_path of
// "x/assets/" is "x/assets" itself.
fs::path Remote() { return Assets().parent_path() / "remote"; }

// A file that cannot be opened gives an empty string, not an error. Callers notice it through
// their own checks: no rows, a wrong file signature, or a JSON parse that throws. Binary mode
// keeps the bytes as stored, which the signatures and line break counts rely on.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A plain CSV reader: quoted cells may hold commas, doubled quotes and line breaks.
std::vector<Row> ReadCsv(const std::string& text) {
  std::vector<Row> rows;
  Row row;
  std::string cell;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote inside a quoted cell stands for one quote, and the second is skipped so
      // that it does not close the cell: "a ""b""" within quotes reads as a "b".
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      // The quote itself is dropped, and commas and line breaks up to the closing quote become
      // part of the cell.
      quoted = true;
    } else if (c == ',') {
      row.push_back(cell);
      cell.clear();
    } else if (c == '\n') {
      // The cell is stored before the row, so a row has at least one cell; an empty line gives a
      // row with one empty cell. Code that reads row.at(0) or rows[0].begin() + 1 depends on this.
      row.push_back(cell);
      rows.push_back(row);
      row.clear();
      cell.clear();
    } else if (c != '\r') {
      cell += c;
    }
  }
  // Keeps a last row that has no line break after it: "a,b" ends with "a" in the row and "b" in
  // the cell. After a closing line break both are empty and no extra row appears.
  if (!cell.empty() || !row.empty()) {
    row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

// Cells are looked up by column name, so the order of the columns in the file does not matter. An
// unknown column or a row too short for it throws out_of_range, which fails the test.
struct Table {
  std::map<std::string, size_t> columns;
  std::vector<Row> rows;
  const std::string& Cell(const Row& row, const std::string& column) const { return row.at(columns.at(column)); }
};

// Takes the first row as the header and the rest as data; an empty or absent file gives a table
// without rows. A column named twice would leave fewer map entries than cells, and the row size
// check of the catalogue would then fail.
Table ReadTable(const fs::path& path) {
  Table table;
  auto rows = ReadCsv(ReadFile(path));
  if (rows.empty()) return table;
  for (size_t i = 0; i < rows[0].size(); ++i) table.columns[rows[0][i]] = i;
  table.rows.assign(rows.begin() + 1, rows.end());
  return table;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// An MP3 file begins with an ID3 tag or an MPEG audio frame.
bool LooksLikeMp3(const fs::path& path) {
  const std::string head = ReadFile(path).substr(0, 3);
  if (head.size() < 3) return false;
  if (head == "ID3") return true;
  // The frame sync is eleven set bits: a whole 0xFF and the top three bits of the next byte, so
  // 0xFF 0xFB passes because 0xFB & 0xE0 is 0xE0. The casts are needed where char is signed, as
  // 0xFF would otherwise compare as -1.
  return static_cast<uint8_t>(head[0]) == 0xFF && (static_cast<uint8_t>(head[1]) & 0xE0) == 0xE0;
}

// Compares the whole eight-byte PNG signature; a shorter or absent file is unequal.
bool LooksLikePng(const fs::path& path) { return ReadFile(path).substr(0, 8) == "\x89PNG\r\n\x1a\n"; }

class PackedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_ = ReadTable(Assets() / (kBuiltin + "MusData.csv"));
    // A fatal failure in SetUp keeps the test body from running, so an absent catalogue is
    // reported once here and loops over no rows do not pass unnoticed.
    ASSERT_FALSE(catalogue_.rows.empty()) << "no catalogue under " << Assets();
  }
  Table catalogue_;
};

TEST_F(PackedContentTest, CatalogueHasEveryColumnAndWellFormedRows) {
  for (const char* column : {"ID", "name", "author", "songURL", "fileVersion", "storeID", "price", "starsToUnlock",
                             "LvToUnlock", "maxBPM", "tickPerTile", "speedModifier", "speedPerStar", "type",
                             "isZuzevUveza", "BattleSpeedChange"})
    EXPECT_TRUE(catalogue_.columns.count(column)) << column;
  EXPECT_GE(catalogue_.rows.size(), 12u);
  std::set<std::string> ids, storeIds;
  for (const auto& row : catalogue_.rows) {
    // Comes first and is fatal because Cell would throw on a short row.
    ASSERT_EQ(row.size(), catalogue_.columns.size()) << "a row the game would skip: " << row.at(0);
    EXPECT_TRUE(ids.insert(catalogue_.Cell(row, "ID")).second) << "ID given twice";
    EXPECT_TRUE(storeIds.insert(catalogue_.Cell(row, "storeID")).second) << "storeID given twice";
    for (const char* column : {"ID", "fileVersion", "price", "starsToUnlock", "LvToUnlock", "maxBPM", "tickPerTile",
                               "type", "isZuzevUveza"}) {
      const std::string& cell = catalogue_.Cell(row, column);
      // stoi accepts a number followed by anything: "12a" gives 12 with used at 2. Comparing used
      // with the length of 3 catches that, as it does "1.5".
      size_t used = 0;
      EXPECT_NO_THROW((void)std::stoi(cell, &used)) << column << " of " << catalogue_.Cell(row, "storeID");
      EXPECT_EQ(used, cell.size()) << column << " '" << cell << "' is not a whole number";
    }
    EXPECT_NO_THROW((void)std::stod(catalogue_.Cell(row, "speedModifier")));
    const std::string& perStar = catalogue_.Cell(row, "speedPerStar");
    // An empty cell is allowed and means no list. A filled one must parse as a JSON array of
    // numbers, and text that is no JSON throws and fails the test.
    if (!perStar.empty()) {
      const json list = json::parse(perStar);
      ASSERT_TRUE(list.is_array());
      for (const auto& v : list) EXPECT_TRUE(v.is_number());
    }
  }
}

TEST_F(PackedContentTest, CatalogueCoversEveryKindOfSong) {
  int free = 0, priced = 0, videoOne = 0, videoTwo = 0, levelLocked = 0, hot = 0, isNew = 0, perStar = 0,
      tilesCharts = 0, downloaded = 0, battleSpeeds = 0;
  bool christmasPriced = false;
  for (const auto& row : catalogue_.rows) {
    const int price = std::stoi(catalogue_.Cell(row, "price"));
    // Each comparison adds 0 or 1. The price column also carries the kind of song: 0 is free,
    // above 0 is priced, and -1 and -2 are the two video kinds.
    free += price == 0;
    priced += price > 0;
    videoOne += price == -1;
    videoTwo += price == -2;
    levelLocked += std::stoi(catalogue_.Cell(row, "LvToUnlock")) > 100;
    hot += catalogue_.Cell(row, "type") == "1";
    isNew += catalogue_.Cell(row, "type") == "2";
    perStar += !catalogue_.Cell(row, "speedPerStar").empty();
    tilesCharts += std::stoi(catalogue_.Cell(row, "isZuzevUveza")) > 0;
    downloaded += !catalogue_.Cell(row, "songURL").empty();
    battleSpeeds += !catalogue_.Cell(row, "BattleSpeedChange").empty();
    // Stays false both when no row has this storeID and when that row is not priced, so either one
    // fails the last check.
    if (catalogue_.Cell(row, "storeID") == "christmas") christmasPriced = price > 0;
  }
  EXPECT_GT(free, 0);
  EXPECT_GT(priced, 0);
  EXPECT_GT(videoOne, 0);
  EXPECT_GT(videoTwo, 0);
  EXPECT_GT(levelLocked, 0);
  EXPECT_GT(hot, 0);
  EXPECT_GT(isNew, 0);
  EXPECT_GT(perStar, 0);
  EXPECT_GE(tilesCharts, 2);
  EXPECT_GE(downloaded, 2);
  EXPECT_GT(battleSpeeds, 0);
  EXPECT_TRUE(christmasPriced) << "the default free song of the day must be among the priced ones";
}

TEST_F(PackedContentTest, GameParserReadsEverySongIntoItsLists) {
  const auto result = TryParseStoreData(ReadFile(Assets() / (kBuiltin + "MusData.csv")));
  ASSERT_NE(result.storeData, nullptr) << result.error;
  const StoreDataModel& store = *result.storeData;
  // The rows counted by this file's own reader are the measure, so a song that the game's parser
  // drops shows as a difference in size.
  ASSERT_EQ(store.listAllSongs.size(), catalogue_.rows.size()) << "the game's reader skipped a row";
  EXPECT_FALSE(store.listHotSongs.empty());
  EXPECT_FALSE(store.listNewSongs.empty());
  EXPECT_FALSE(store.listNormalSongs.empty());
  EXPECT_FALSE(store.listPremiumSongs.empty());
  // The normal and premium lists together must add up to the whole catalogue. The hot and new
  // lists are left out of the sum.
  EXPECT_EQ(store.listNormalSongs.size() + store.listPremiumSongs.size(), store.listAllSongs.size());
  bool perStar = false, battleSpeed = false, defaultBattleSpeed = false;
  for (const auto& song : store.listAllSongs) {
    perStar |= song->speedPerStar.has_value();
    // An exact comparison is fine here, since 1.0 has an exact float value. The catalogue must
    // hold songs on both sides of it.
    battleSpeed |= song->battleSpeedFactor != 1.0f;
    defaultBattleSpeed |= song->battleSpeedFactor == 1.0f;
  }
  EXPECT_TRUE(perStar);
  EXPECT_TRUE(battleSpeed);
  EXPECT_TRUE(defaultBattleSpeed);
}

TEST_F(PackedContentTest, EverySongHasItsAudioPackedOrOnTheFileHost) {
  for (const auto& row : catalogue_.rows) {
    const std::string& id = catalogue_.Cell(row, "storeID");
    const std::string& url = catalogue_.Cell(row, "songURL");
    if (url.empty()) {
      EXPECT_TRUE(LooksLikeMp3(Assets() / "audio" / (id + ".mp3"))) << id << ": no packed audio";
    } else {
      // Fatal, because the next line cuts off the length of kHost without looking at what it cuts.
      ASSERT_TRUE(StartsWith(url, kHost)) << id << ": audio not on the file host: " << url;
      const fs::path served = Remote() / url.substr(kHost.size());
      EXPECT_EQ(served.filename().string(), id + ".mp3");
      EXPECT_TRUE(LooksLikeMp3(served)) << id << ": nothing served at " << url;
      // A song has its audio in one place: a copy in the assets as well would hide a broken
      // download and add to the packed size.
      EXPECT_FALSE(fs::exists(Assets() / "audio" / (id + ".mp3"))) << id << ": downloaded audio is packed too";
    }
  }
}

TEST_F(PackedContentTest, EverySongHasAnAscendingChartMatchingItsNoteList) {
  for (const auto& row : catalogue_.rows) {
    const std::string& id = catalogue_.Cell(row, "storeID");
    SCOPED_TRACE(id);
    const fs::path chartFile = Assets() / (kBuiltin + "Mp3Source/" + id + "_imported.json");
    ASSERT_TRUE(fs::exists(chartFile));
    const json chart = json::parse(ReadFile(chartFile));
    ASSERT_TRUE(chart.is_object());
    const double bpm = chart.at("bpm").get<double>();
    ASSERT_GT(bpm, 0);
    // The tempo is cut to a whole number and compared as text, so a chart at 120.7 needs "120" in
    // maxBPM.
    EXPECT_EQ(std::to_string(static_cast<int>(bpm)), catalogue_.Cell(row, "maxBPM"));
    const json& notes = chart.at("notes");
    ASSERT_TRUE(notes.is_array());
    ASSERT_FALSE(notes.empty());
    // The length of one beat in milliseconds, 500 at 120 beats per minute. A note shorter than
    // that counts as a short tile, and one of that length or more as a long tile; a chart needs
    // both.
    const float beat = 60000.0f / static_cast<float>(bpm);
    int shortTiles = 0, longTiles = 0;
    // Below zero, so a first note at 0 ms passes. The comparison is strict, so two notes at the
    // same time fail as out of order.
    double previous = -1;
    for (const auto& note : notes) {
      const double time = note.at("timeMs").get<double>();
      const float duration = note.at("durationMs").get<float>();
      EXPECT_GT(time, previous) << "notes out of order";
      EXPECT_GT(duration, 0);
      previous = time;
      (duration < beat ? shortTiles : longTiles) += 1;
    }
    EXPECT_GT(shortTiles, 0);
    EXPECT_GT(longTiles, 0);

    const json list = json::parse(ReadFile(Assets() / "Mp3Json" / (id + ".json")));
    const json& source = list.at("notes");
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(source.size(), notes.size());
    for (size_t i = 0; i < source.size(); ++i) {
      for (const char* key : {"name", "midi", "time", "velocity", "duration"}) ASSERT_TRUE(source[i].contains(key));
      // The note list is in seconds and the chart in milliseconds, with half a millisecond allowed
      // for rounding: 1.2344 s is 1234.4 ms, which matches 1234 but not 1235.
      EXPECT_NEAR(notes[i].at("timeMs").get<double>(), source[i].at("time").get<double>() * 1000, 0.5);
    }
  }
}

TEST_F(PackedContentTest, TilesChartSongsHaveChartsInTheNotation) {
  std::string allScores;
  int charts = 0;
  for (const auto& row : catalogue_.rows) {
    if (std::stoi(catalogue_.Cell(row, "isZuzevUveza")) <= 0) continue;
    // These charts are filed under the song's name, unlike the audio and the imported charts,
    // which go by storeID.
    const std::string& name = catalogue_.Cell(row, "name");
    const fs::path file = Assets() / "json" / (name + ".json");
    ASSERT_TRUE(fs::exists(file)) << name;
    const json chart = json::parse(ReadFile(file));
    EXPECT_GT(chart.at("baseBpm").get<int>(), 0);
    ASSERT_FALSE(chart.at("musics").empty());
    for (const auto& chapter : chart.at("musics")) {
      ASSERT_FALSE(chapter.at("scores").empty());
      // The instruments are optional, but where they are given there must be one for each score.
      if (chapter.contains("instruments")) {
        EXPECT_EQ(chapter["instruments"].size(), chapter["scores"].size());
      }
      // The separator keeps two scores from forming a token between them: one ending in ")" and
      // the next starting with "[" would otherwise look like a chord to the searches below.
      for (const auto& score : chapter.at("scores")) allScores += score.get<std::string>() + ";";
    }
    ++charts;
  }
  EXPECT_GE(charts, 2);
  // The searches run over the scores of all these songs together, so a single chart need not
  // contain every notation.
  EXPECT_NE(allScores.find("5<"), std::string::npos) << "no dual group";
  EXPECT_NE(allScores.find(")["), std::string::npos) << "no chord";
  EXPECT_NE(allScores.find('~'), std::string::npos) << "no continuous token";
  EXPECT_NE(allScores.find(",T"), std::string::npos) << "no rest";
}

// Checks a localisation file and returns its rows with the header still in front. It uses EXPECT
// throughout because the fatal macros need a function that returns void; that is why an empty file
// has to leave by an early return.
std::vector<Row> CheckedLocalisation(const fs::path& file) {
  const std::vector<Row> rows = ReadCsv(ReadFile(file));
  EXPECT_GT(rows.size(), 1u) << file;
  if (rows.empty()) return rows;
  EXPECT_EQ(Row(rows[0].begin() + 1, rows[0].end()), kLanguages) << file;
  std::set<std::string> keys;
  // The header row is checked too, so its key cell must be filled and must not appear again as a
  // key further down.
  for (const auto& row : rows) {
    EXPECT_EQ(row.size(), kLanguages.size() + 1) << file << ": row " << row.at(0);
    for (size_t i = 0; i < row.size(); ++i) EXPECT_FALSE(row[i].empty()) << file << ": row " << row[0] << " column " << i;
    EXPECT_TRUE(keys.insert(row.at(0)).second) << file << ": key given twice: " << row[0];
  }
  return rows;
}

TEST(PackedLocalisationTest, HasEveryLanguageEveryKeyAndNoEmptyText) {
  const fs::path file = Assets() / (kBuiltin + "MultiLangu.csv");
  const auto rows = CheckedLocalisation(file);
  std::map<std::string, Row> byKey;
  for (const auto& row : rows) byKey[row.at(0)] = row;
  for (const char* key :
       {"er_parse_song_failed", "er_download_song_failed", "er_download_storedata_failed", "maingame_downloading",
        "high_score", "maingame_highscore", "pu_continue_supportive", "er_download_version_failed",
        "er_download_config_failed", "er_download_localization_failed", "er_download_userdata_failed", "270", "336",
        "344", "pu_rate_star1", "pu_rate_star2", "pu_rate_star3", "pu_rate_star4", "pu_rate_star5",
        "pu_rewardloadfailed_title", "pu_rewardloadfailed_btn_ok", "ad_advertisement", "ad_interstitial",
        "ad_rewarded_video", "ad_reward_countdown", "ad_reward_earned", "ad_not_responding", "ad_back_to_game"})
    EXPECT_TRUE(byKey.count(key)) << key;
  // Starts at 1 because cell 0 holds the key. If one of these keys is absent, byKey[] makes an
  // empty row and at() throws, so the test still fails.
  for (size_t i = 1; i <= kLanguages.size(); ++i) {
    EXPECT_NE(byKey["pu_continue_supportive"].at(i).find("{0}"), std::string::npos) << kLanguages[i - 1];
    EXPECT_NE(byKey["336"].at(i).find("{0}"), std::string::npos) << kLanguages[i - 1];
    EXPECT_NE(byKey["270"].at(i).find('-'), std::string::npos) << kLanguages[i - 1];
  }
  // Texts holding commas and line breaks are there, and quoted: more lines than rows.
  const std::string text = ReadFile(file);
  // An unquoted line break ends one row, so without breaks inside cells there are at most as many
  // breaks as rows. Three rows with one quoted break and a closing line break give 4, which is
  // more than 3.
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), static_cast<long>(rows.size()));
}

TEST(PackedLocalisationTest, NewerCopyOnTheFileHostKeepsEveryKey) {
  const auto packed = CheckedLocalisation(Assets() / (kBuiltin + "MultiLangu.csv"));
  const auto served = CheckedLocalisation(Remote() / "tilefall2/tf201/ConfigGeneral/Localization_Dec2.csv");
  std::set<std::string> servedKeys;
  for (const auto& row : served) servedKeys.insert(row.at(0));
  for (const auto& row : packed) EXPECT_TRUE(servedKeys.count(row.at(0))) << row.at(0);
  // The header counts on both sides, so with no key given twice and all packed keys present, the
  // served copy must bring at least one new key.
  EXPECT_GT(served.size(), packed.size());
}

// Level tables: a header line, then tab-separated rows; "//" lines and empty lines
// are comments. Rows run 1..n without a gap, each total the previous total plus
// the experience to the next level, and only the last row has none to the next.
void CheckLevelTable(const fs::path& file, int atLeast) {
  std::istringstream in(ReadFile(file));
  std::string line;
  ASSERT_TRUE(std::getline(in, line)) << file;
  int expectedLevel = 1;
  // toNext also tells how far the reading got: -1 before the first row, 0 after the final one. A
  // file with no rows leaves it at -1 and fails the last check.
  long total = 0, toNext = -1;
  while (std::getline(in, line)) {
    if (line.empty() || StartsWith(line, "//")) continue;
    // A fatal failure leaves this function but not its caller, so the second table is still
    // checked when the first one is broken.
    ASSERT_NE(toNext, 0) << file << ": a row after the final one";
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 5u) << file << ": " << line;
    EXPECT_EQ(std::stoi(cells[0]), expectedLevel);
    if (expectedLevel > 1) {
      // If level 1 has total 0 and needs 50, level 2 must have total 50. The first row has no
      // predecessor, so its total is not compared.
      EXPECT_EQ(std::stol(cells[1]), total + toNext) << file << ": level " << expectedLevel;
    }
    total = std::stol(cells[1]);
    toNext = std::stol(cells[2]);
    EXPECT_GE(std::stoi(cells[3]), 0);
    EXPECT_GT(std::stod(cells[4]), 0);
    ++expectedLevel;
  }
  // expectedLevel has moved one past the last row read, so the number of rows is one less.
  EXPECT_GE(expectedLevel - 1, atLeast) << file;
  EXPECT_EQ(toNext, 0) << file << ": the last row must be final";
}

TEST(PackedLevelTableTest, PackedAndServedTablesRunFromLevelOnePastTheProfileLevel) {
  CheckLevelTable(Assets() / (kBuiltin + "boot.txt"), 101);
  CheckLevelTable(Remote() / "tilefall2/tf201/ConfigGeneral/Tf2_ConfigLevel_Aug2.txt", 101);
}

TEST(PackedDataTest, DefaultGeolocationAnswerFlagsPicturesSoundsAndFonts) {
  const json answer = json::parse(ReadFile(Assets() / (kBuiltin + "boot4.json")));
  EXPECT_EQ(answer.at("countryCode").get<std::string>().size(), 2u);
  EXPECT_TRUE(answer.at("lat").is_number());
  EXPECT_TRUE(answer.at("lon").is_number());

  for (const auto& flag : kFlags) EXPECT_TRUE(LooksLikePng(Assets() / "pictures" / "Ensign" / (flag + ".png"))) << flag;
  for (const char* picture : {"tiles/tile_short.png", "tiles/tile_long.png", "tiles/long_line.png",
                              "tiles/long_head.png", "tiles/tile_start.png", "backgrounds/bg_menu.png",
                              "backgrounds/bg_game.png", "stars/star_full.png", "stars/star_empty.png",
                              "buttons/btn_green.png", "icons/icon_diamond.png", "icons/icon_heart.png"})
    EXPECT_TRUE(LooksLikePng(Assets() / "pictures" / picture)) << picture;
  for (const char* sound :
       {"open_click", "heart", "coin", "fanfare", "button", "toggle", "popup_open", "popup_close", "tick"}) {
    const std::string head = ReadFile(Assets() / "sounds" / (std::string(sound) + ".wav")).substr(0, 12);
    // The four bytes between RIFF and WAVE hold a size and are not compared. The length is tested
    // first because substr(8, 4) throws on a text shorter than 8.
    EXPECT_TRUE(head.size() == 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE") << sound;
  }
  EXPECT_EQ(ReadFile(Assets() / "sounds" / "menu_music.ogg").substr(0, 4), "OggS") << "the menu music";
  // The file names the fonts: one default and one for each language, relative to the fonts
  // directory. A language without an entry makes at() throw.
  const json fonts = json::parse(ReadFile(Assets() / "fonts" / "fonts.json"));
  EXPECT_TRUE(fs::exists(Assets() / "fonts" / fonts.at("default").get<std::string>()));
  for (const auto& language : kLanguages)
    EXPECT_TRUE(fs::exists(Assets() / "fonts" / fonts.at("languages").at(language).get<std::string>())) << language;
  EXPECT_TRUE(fs::exists(Assets() / "fonts" / "LICENSES.md"));

  // Adds up the regular files in all subdirectories. The bound is 40 * 1024 * 1024, or 41943040
  // bytes, and the total must stay below it.
  uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Assets()))
    if (entry.is_regular_file()) bytes += entry.file_size();
  EXPECT_LT(bytes, 40u * 1024 * 1024) << "the packed assets have grown past 40 MB";
}

}  // namespace
}  // namespace tilefall
