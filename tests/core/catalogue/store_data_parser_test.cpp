/*
 * Checks how a song catalogue in CSV form becomes a StoreDataModel, and when it is refused.
 * TryParseStoreData returns the store, an error text and warnings without logging, while
 * ParseStoreData gives only the store and writes the rest to the log, so many tests call one for
 * the details and the other for the log lines. Inputs are fixture files, or short tables built
 * from kHeader. A bad required cell refuses the whole table, whereas rows with the wrong number of
 * cells and repeated songs only lose those rows. The last tests feed seeded random text and
 * compare with independent readers.
 */
#include "core/catalogue/store_data_parser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>

#include <cctype>
#include <clocale>
#include <locale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/debug.h"

namespace tilefall {
namespace {

using platform::LogCapture;

// Read in binary so that line endings reach the parser as they are in the file. A missing fixture
// is recorded as a failure here, and the empty text returned then fails the caller's own checks
// too.
std::string Fixture(const std::string& name) {
  auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
  // A compiler cache may make __FILE__ relative to the build folder ("../../tests/...");
  // the tests run from the source root, where the part after the ".." steps holds.
  if (path.is_relative() && !std::filesystem::exists(path)) {
    // Only leading ".." steps are dropped: "../../tests/core/a.csv" becomes "tests/core/a.csv",
    // while a ".." after the first real folder is kept.
    std::filesystem::path fromRoot;
    for (const auto& part : path)
      if (part != ".." || !fromRoot.empty()) fromRoot /= part;
    path = fromRoot;
  }
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.is_open()) << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Comparing ID lists checks in one step which songs are present and in what order.
std::vector<int32_t> Ids(const SongList& songs) {
  std::vector<int32_t> ids;
  for (const auto& song : songs) ids.push_back(song->ID);
  return ids;
}

// These are the 15 required columns. BattleSpeedChange is optional and left out, so tests that
// need it append it as a sixteenth.
const char* const kHeader =
    "ID,name,author,songURL,fileVersion,storeID,price,starsToUnlock,LvToUnlock,maxBPM,tickPerTile,"
    "speedModifier,speedPerStar,type,isZuzevUveza";

// The console switch is global, so it is turned back on after each test. Captured logs still
// receive their lines while it is off.
class StoreDataParserTest : public ::testing::Test {
 protected:
  void SetUp() override { Debug::SetConsoleEnabled(false); }
  void TearDown() override { Debug::SetConsoleEnabled(true); }
};

TEST_F(StoreDataParserTest, ReadsEveryFieldOfTheFixture) {
  const auto store = ParseStoreData(Fixture("catalogue.csv"));
  ASSERT_TRUE(store);
  EXPECT_EQ(store->version, 0);
  // 7 and 8 are missing because their rows have the wrong number of cells. From there on a song's
  // index no longer follows its ID: ID 9 sits at index 6.
  ASSERT_EQ(Ids(store->listAllSongs), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 9}));

  const SongDataModel& copper = *store->listAllSongs[1];
  EXPECT_EQ(copper.ID, 2);
  EXPECT_EQ(copper.name, "Copper Rain");
  EXPECT_EQ(copper.author, "The Lamplighters");
  EXPECT_EQ(copper.songURL, "https://cdn.example.invalid/songs/copper_rain.mp3");
  EXPECT_EQ(copper.storeID, "copper_rain");
  EXPECT_EQ(copper.version, 3);
  EXPECT_EQ(copper.pricePrimary, 50);
  EXPECT_EQ(copper.starsToUnlock, 3);
  EXPECT_EQ(copper.LvToUnlock, 0);
  EXPECT_EQ(copper.maxBPM, 128.0f);
  EXPECT_EQ(copper.ticksPerTile, 240);
  EXPECT_EQ(copper.speedModifier, 1.25f);
  EXPECT_EQ(copper.battleSpeedFactor, 1.1f);
  EXPECT_EQ(copper.speedPerStar, (std::vector<float>{1.2f, 1.4f, 1.6f}));
  EXPECT_EQ(copper.type, SongItemType::Hot);
  EXPECT_EQ(copper.isZuzevUveza, 0);

  const SongDataModel& quiet = *store->listAllSongs[2];
  // The comma belongs to the name because the cell is quoted in the table.
  EXPECT_EQ(quiet.name, "Quiet, Please");
  EXPECT_EQ(quiet.songURL, "");
  // Negative prices are kept as they are and not raised to 0. The split into free and paid songs
  // depends on the sign alone.
  EXPECT_EQ(quiet.pricePrimary, -1);
  EXPECT_EQ(quiet.isZuzevUveza, 1);
  EXPECT_EQ(quiet.battleSpeedFactor, 1.0f) << "empty battle speed cell";
  EXPECT_FALSE(quiet.speedPerStar.has_value());

  const SongDataModel& glass = *store->listAllSongs[3];
  EXPECT_EQ(glass.author, "Otto \"The Owl\" Brandt");
  EXPECT_EQ(glass.pricePrimary, -2);
  EXPECT_FALSE(glass.speedPerStar.has_value()) << "an empty list stays absent";
  EXPECT_EQ(glass.battleSpeedFactor, 1.0f) << "unreadable battle speed cell";

  EXPECT_EQ(store->listAllSongs[4]->speedPerStar, (std::vector<float>{1.5f, 1.75f, 2.0f}));
  EXPECT_EQ(store->listAllSongs[4]->battleSpeedFactor, 0.8f);

  const SongDataModel& twoLines = *store->listAllSongs[6];
  // A line break inside a quoted cell is part of the value and doesn't end the row.
  EXPECT_EQ(twoLines.name, "Two\nLines");
  // The number is stored in the enum as it stands and does not refuse the row. With type 7 the
  // song appears in neither the hot list nor the new list.
  EXPECT_EQ(static_cast<int32_t>(twoLines.type), 7);
}

TEST_F(StoreDataParserTest, SortsSongsIntoListsThatShareTheSongObjects) {
  const auto store = ParseStoreData(Fixture("catalogue.csv"));
  ASSERT_TRUE(store);
  // Two independent splits: the type decides hot or new, and the price decides normal or premium.
  // Song 2 is therefore both hot and premium, and song 3 both new and normal.
  EXPECT_EQ(Ids(store->listHotSongs), (std::vector<int32_t>{2}));
  EXPECT_EQ(Ids(store->listNewSongs), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(Ids(store->listNormalSongs), (std::vector<int32_t>{1, 3, 4, 6})) << "price 0, -1 and -2 are free";
  EXPECT_EQ(Ids(store->listPremiumSongs), (std::vector<int32_t>{2, 5, 9}));

  // One object per song: a change through a sub-list shows in the full list.
  EXPECT_EQ(store->listHotSongs[0], store->listAllSongs[1]);
  EXPECT_EQ(store->listPremiumSongs[0], store->listAllSongs[1]);
  store->listPremiumSongs[0]->pricePrimary = 0;
  EXPECT_EQ(store->listAllSongs[1]->pricePrimary, 0);
}

TEST_F(StoreDataParserTest, LooksSongsUpByIdKeysAndLevel) {
  const auto store = ParseStoreData(Fixture("catalogue.csv"));
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->GetSongDataModelById(5));
  EXPECT_EQ(store->GetSongDataModelById(5)->storeID, "night_signal");
  EXPECT_EQ(store->GetSongDataModelById(7), nullptr) << "skipped row";
  EXPECT_EQ(store->GetSongDataModelById(42), nullptr);

  // The level has to match exactly. Asking for 5 does not bring in songs 1 to 4, which are at
  // level 0.
  EXPECT_EQ(Ids(store->GetSongDataModelByLevel(5)), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(Ids(store->GetSongDataModelByLevel(0)), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(store->GetSongDataModelByLevel(99).empty());

  // Keys are walked from last to first; unknown keys add nothing, repeated ones repeat.
  const std::vector<std::string> keys = {"copper_rain", "night_signal", "nope", "copper_rain", "Copper_Rain"};
  // Traced from the end: "Copper_Rain" differs in case and finds nothing, "copper_rain" gives 2,
  // "nope" nothing, "night_signal" 5, and the first "copper_rain" gives 2 again.
  EXPECT_EQ(Ids(store->GetSongDataModelByListStoreId(keys)), (std::vector<int32_t>{2, 5, 2}));
  const std::vector<std::string> ab = {"morning_lanes", "paper_comets"};
  EXPECT_EQ(Ids(store->GetSongDataModelByListStoreId(ab)), (std::vector<int32_t>{6, 1}));
  // The pointer form tells "no list was given" from "nothing was found": null gives no value at
  // all, not an empty list.
  EXPECT_FALSE(store->GetSongDataModelByListStoreId(nullptr).has_value());
  ASSERT_TRUE(store->GetSongDataModelByListStoreId(&ab).has_value());
  EXPECT_EQ(Ids(*store->GetSongDataModelByListStoreId(&ab)), (std::vector<int32_t>{6, 1}));
}

TEST_F(StoreDataParserTest, ListsSongsWithTheSameKeyInCatalogueOrder) {
  // The parser keeps one song per storeID; a catalogue built otherwise may hold more.
  auto store = std::make_shared<StoreDataModel>();
  for (const auto& [id, key] : std::vector<std::pair<int32_t, std::string>>{{1, "dup"}, {2, "other"}, {3, "dup"}}) {
    auto song = std::make_shared<SongDataModel>();
    song->ID = id;
    song->storeID = key;
    store->listAllSongs.push_back(song);
  }
  // The keys are taken backwards, so "dup" comes first, but the songs under one key keep their
  // catalogue order. That gives 1 and 3, then 2 for "other".
  EXPECT_EQ(Ids(store->GetSongDataModelByListStoreId(std::vector<std::string>{"other", "dup"})),
            (std::vector<int32_t>{1, 3, 2}));
}

TEST_F(StoreDataParserTest, HeaderOnlyGivesEmptyListsNotAbsent) {
  for (const std::string& csv : {std::string(kHeader), std::string(kHeader) + "\n", std::string(kHeader) + "\r\n"}) {
    const auto store = ParseStoreData(csv);
    ASSERT_TRUE(store) << csv;
    EXPECT_TRUE(store->listAllSongs.empty());
    EXPECT_TRUE(store->listHotSongs.empty());
    EXPECT_TRUE(store->listNewSongs.empty());
    EXPECT_TRUE(store->listNormalSongs.empty());
    EXPECT_TRUE(store->listPremiumSongs.empty());
  }
}

// Repeated IDs or storeIDs: each repeat is named, and only the first song of
// each stays, in every list.
TEST_F(StoreDataParserTest, RepeatedIdsAndStoreIdsKeepTheFirstAndAreNamed) {
  const std::string csv = std::string(kHeader) +
                          "\n1,A,x,,1,alpha,0,0,0,90,240,1,,0,0"
                          "\n2,B,x,,1,beta,5,0,0,90,240,1,,0,0"
                          "\n1,C,x,,1,gamma,0,0,0,90,240,1,,0,0"
                          "\n4,D,x,,1,beta,0,0,0,90,240,1,,0,0\n";
  // Row 3 is dropped for its ID although "gamma" is new, and row 4 for its storeID although ID 4
  // is new. Either repeat is enough. Data rows count from 1, as the header is row 0.
  const auto result = TryParseStoreData(csv);
  ASSERT_TRUE(result.storeData);
  EXPECT_EQ(Ids(result.storeData->listAllSongs), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Ids(result.storeData->listNormalSongs), (std::vector<int32_t>{1}));
  EXPECT_EQ(Ids(result.storeData->listPremiumSongs), (std::vector<int32_t>{2}));
  EXPECT_EQ(result.storeData->listAllSongs[0]->name, "A");
  EXPECT_EQ(result.warnings, (std::vector<std::string>{"row 3 repeats the ID 1 of row 1; only the first is kept",
                                                       "row 4 repeats the storeID \"beta\" of row 2; only the first is kept"}));
  LogCapture log;
  ParseStoreData(csv);
  EXPECT_TRUE(log.Contains("Song catalogue: row 3 repeats the ID 1 of row 1; only the first is kept"));
}

// A table that reads but yields no song keeps the rule (empty lists, not absent)
// and says so, for start-up to treat as a failed catalogue step.
TEST_F(StoreDataParserTest, ATableWithoutSongsIsFlagged) {
  // In the second table the opening quote is never closed, so everything after it is a single
  // cell. One cell instead of 15 means that the row yields no song.
  for (const std::string& csv : {std::string(kHeader), std::string(kHeader) + "\n\"1,A,x,,1,a,0,0,0,90,240,1,,0,0",
                                 std::string(kHeader) + "\n\r\r\r"}) {
    const auto result = TryParseStoreData(csv);
    ASSERT_TRUE(result.storeData) << csv;
    EXPECT_TRUE(result.noSongs) << csv;
    EXPECT_FALSE(result.storeData->HasSongs()) << csv;
    LogCapture log;
    ParseStoreData(csv);
    EXPECT_TRUE(log.Contains("Song catalogue has no songs")) << csv;
  }
  const auto full = TryParseStoreData(std::string(kHeader) + "\n1,A,x,,1,a,0,0,0,90,240,1,,0,0\n");
  EXPECT_FALSE(full.noSongs);
  EXPECT_TRUE(full.storeData->HasSongs());
}

TEST_F(StoreDataParserTest, EmptyTextIsAbsent) {
  LogCapture log;
  EXPECT_EQ(ParseStoreData(""), nullptr);
  // The mark is taken off before the text is judged, so a file that holds nothing else counts as
  // empty.
  EXPECT_EQ(ParseStoreData("\xEF\xBB\xBF"), nullptr);
  EXPECT_TRUE(log.Contains("Song catalogue rejected: the table is empty"));
}

TEST_F(StoreDataParserTest, ColumnOrderAndExtraColumnsDoNotMatter) {
  // Both tables hold the same two songs, one with the columns in the usual order and the other
  // reversed, with unknown columns at both ends. Columns must be found by name, never by position.
  const std::string canonical = std::string(kHeader) + ",BattleSpeedChange\n" +
                                "1,Alpha,Ann,,2,alpha,30,1,4,120,240,1.5,\"[1,2]\",1,0,1.25\n" +
                                "2,Beta,Bo,u,1,beta,0,0,0,90,120,0.75,,2,3,0.5\n";
  const std::string shuffled =
      "extra,BattleSpeedChange,isZuzevUveza,type,speedPerStar,speedModifier,tickPerTile,maxBPM,LvToUnlock,"
      "starsToUnlock,price,storeID,fileVersion,songURL,author,name,ID,more\n"
      "zz,1.25,0,1,\"[1,2]\",1.5,240,120,4,1,30,alpha,2,,Ann,Alpha,1,\n"
      "zz,0.5,3,2,,0.75,120,90,0,0,0,beta,1,u,Bo,Beta,2,q\n";
  const auto a = ParseStoreData(canonical);
  const auto b = ParseStoreData(shuffled);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  ASSERT_EQ(a->listAllSongs.size(), 2u);
  ASSERT_EQ(b->listAllSongs.size(), 2u);
  // Compares whole songs by value, so a single field read from the wrong column fails.
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(*a->listAllSongs[i], *b->listAllSongs[i]) << i;
  EXPECT_EQ(Ids(b->listHotSongs), (std::vector<int32_t>{1}));
  EXPECT_EQ(Ids(b->listNewSongs), (std::vector<int32_t>{2}));
}

TEST_F(StoreDataParserTest, WithoutTheBattleSpeedColumnTheFactorIsOne) {
  const auto store = ParseStoreData(std::string(kHeader) + "\n1,A,x,,1,a,0,0,0,90,240,1,,0,0\n");
  ASSERT_TRUE(store);
  ASSERT_EQ(store->listAllSongs.size(), 1u);
  EXPECT_EQ(store->listAllSongs[0]->battleSpeedFactor, 1.0f);
}

TEST_F(StoreDataParserTest, ReadsWindowsLineEndingsAndAByteOrderMark) {
  // Left in place, the mark would become part of the first column's name and ID would not be
  // found. A carriage return left at the end would likewise stick to isZuzevUveza and to its cell.
  const std::string csv = "\xEF\xBB\xBF" + std::string(kHeader) + "\r\n1,A,x,,1,a,0,0,0,90,240,1,,0,0\r\n";
  const auto store = ParseStoreData(csv);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->listAllSongs.size(), 1u);
  EXPECT_EQ(store->listAllSongs[0]->ID, 1);
  EXPECT_EQ(store->listAllSongs[0]->isZuzevUveza, 0);
}

TEST_F(StoreDataParserTest, NumberCellsAcceptSignsAndBlanksButNothingElse) {
  // The expected values are looked at only for accepted rows, so the refused ones just carry
  // zeros.
  struct Case {
    const char* price;
    const char* speed;
    bool accepted;
    int32_t expectedPrice;
    float expectedSpeed;
  };
  // The accepted prices include both ends of the int32 range, and 2147483648 is one past the upper
  // end. A refused cell takes the whole table with it, so the store is null and not merely one
  // song shorter.
  const Case cases[] = {
      {"0", "1", true, 0, 1.0f},
      {"-2", "-0.5", true, -2, -0.5f},
      {"+7", "+.5", true, 7, 0.5f},
      {" 12 ", " 2. ", true, 12, 2.0f},
      {"2147483647", "1e2", true, 2147483647, 100.0f},
      {"-2147483648", "1.5E-1", true, -2147483648, 0.15f},
      {"2147483648", "1", false, 0, 0},  // out of int32 range
      {"", "1", false, 0, 0},
      {"12x", "1", false, 0, 0},
      {"1.0", "1", false, 0, 0},
      {"+-1", "1", false, 0, 0},
      {"0x10", "1", false, 0, 0},
      {"1", "", false, 0, 0},
      {"1", "1,5", false, 0, 0},  // quoted below, so the comma reaches the cell
      {"1", "inf", false, 0, 0},
      {"1", "nan", false, 0, 0},
      {"1", "1e999", false, 0, 0},
      {"1", ".", false, 0, 0},
      {"1", "1e", false, 0, 0},
      {"1", "--1", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Without the quotes "1,5" would split and give the row 16 cells. It would then be skipped for
    // its length and never reach the number check.
    const std::string csv = std::string(kHeader) + "\n1,A,x,,1,a," + c.price + ",0,0,90,240,\"" + c.speed +
                            "\",,0,0\n";
    const auto store = ParseStoreData(csv);
    EXPECT_EQ(store != nullptr, c.accepted) << c.price << " / " << c.speed;
    if (store && c.accepted) {
      EXPECT_EQ(store->listAllSongs[0]->pricePrimary, c.expectedPrice);
      EXPECT_EQ(store->listAllSongs[0]->speedModifier, c.expectedSpeed);
    }
  }
}

// Writes decimals with a comma, like many European locales.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST_F(StoreDataParserTest, DecimalsIgnoreTheProcessLocale) {
  // Copied into a string because later setlocale calls may overwrite the text that this one points
  // to.
  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  // The new locale owns the facet and deletes it, so there is no delete here.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  // A C locale with a decimal comma too, when one is installed.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  const auto store = ParseStoreData(std::string(kHeader) + ",BattleSpeedChange" +
                                    "\n1,A,x,,1,a,0,0,0,90,240,1.25,\"[0.5]\",0,0,\"2,5\"\n"
                                    "2,B,x,,1,b,0,0,0,90,240,0.75,,0,0,1.5\n");
  // Both locales are put back before the first assertion, since a failed ASSERT leaves the test
  // and would pass them on to later ones. The C locale comes last because setting a named global
  // locale changes it too.
  std::locale::global(previous);
  std::setlocale(LC_ALL, previousC.c_str());
  ASSERT_TRUE(store);
  ASSERT_EQ(store->listAllSongs.size(), 2u);
  EXPECT_EQ(store->listAllSongs[0]->speedModifier, 1.25f);
  EXPECT_EQ(store->listAllSongs[0]->speedPerStar, (std::vector<float>{0.5f}));
  // An unreadable battle factor falls back to 1, unlike speedModifier, where the same kind of cell
  // refuses the table.
  EXPECT_EQ(store->listAllSongs[0]->battleSpeedFactor, 1.0f) << "a decimal comma does not read";
  EXPECT_EQ(store->listAllSongs[1]->battleSpeedFactor, 1.5f);
}

// A fixture file and the exact reason expected for it, without the prefix that ParseStoreData adds
// in the log.
struct RejectedTable {
  const char* fixture;
  const char* error;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter. Without it the
// struct would be printed as raw bytes.
void PrintTo(const RejectedTable& t, std::ostream* os) { *os << t.fixture; }

class RejectedTables : public StoreDataParserTest, public ::testing::WithParamInterface<RejectedTable> {};

TEST_P(RejectedTables, AreRejectedWholeWithTheRowAndColumnLogged) {
  LogCapture log;
  // The same text goes through both entry points: the first must return the reason and log
  // nothing, the second must log that reason once, as an error.
  const auto result = TryParseStoreData(Fixture(GetParam().fixture));
  EXPECT_EQ(result.storeData, nullptr);
  EXPECT_EQ(result.error, GetParam().error);
  EXPECT_TRUE(log.Lines().empty()) << "TryParseStoreData leaves logging to its caller";

  EXPECT_EQ(ParseStoreData(Fixture(GetParam().fixture)), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, std::string("Song catalogue rejected: ") + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RejectedTables,
    ::testing::Values(
        RejectedTable{"catalogue_missing_column.csv", "the header (row 0) lacks the column \"storeID\""},
        RejectedTable{"catalogue_bad_integer.csv", "row 2, column \"price\": \"50 diamonds\" is not an integer"},
        RejectedTable{"catalogue_bad_decimal.csv", "row 3, column \"speedModifier\": \"0,9\" is not a decimal number"},
        RejectedTable{"catalogue_bad_speed_per_star.csv",
                      "row 1, column \"speedPerStar\": \"[1.2,fast]\" is not a JSON array of numbers"}),
    [](const ::testing::TestParamInfo<RejectedTable>& info) {
      // Test names may not contain dots and should not contain underscores, so only letters and
      // digits before the first dot stay: "catalogue_bad_integer.csv" becomes
      // "cataloguebadinteger". Two fixtures must not shrink to the same name.
      std::string name;
      for (const char* c = info.param.fixture; *c && *c != '.'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(StoreDataParserTest, RejectsOtherBrokenTables) {
  const std::string row = "1,A,x,,1,a,0,0,0,90,240,1,,0,0";
  struct Case {
    std::string csv;
    std::string error;
  };
  // maxBPM is stored as a float but must be written as an integer, so 90.5 is refused. 1e300 fits
  // a double but not the float it is kept in. The row 2 case also repeats ID 1, yet the bad cell
  // is what gets reported. In the last case the cell is cut after 40 characters, counted before
  // escaping: the 1, the line break and 38 times z.
  const Case cases[] = {
      {"\n", "the header (row 0) lacks the column \"ID\""},
      {"\r", "the table has no header row"},
      {std::string(kHeader) + ",price\n", "the header (row 0) names the column \"price\" twice"},
      {std::string(kHeader) + "\n1,A,x,,1,a,0,0,0,90.5,240,1,,0,0",
       "row 1, column \"maxBPM\": \"90.5\" is not an integer"},
      {std::string(kHeader) + "\n" + row + "\n2,A,x,,1,a,0,0,0,90,240,1,\"{}\",0,0",
       "row 2, column \"speedPerStar\": \"{}\" is not a JSON array of numbers"},
      {std::string(kHeader) + "\n1,A,x,,1,a,0,0,0,90,240,1,\"[[1]]\",0,0",
       "row 1, column \"speedPerStar\": \"[[1]]\" is not a JSON array of numbers"},
      {std::string(kHeader) + "\n1,A,x,,1,a,0,0,0,90,240,1,\"[1e300]\",0,0",
       "row 1, column \"speedPerStar\": \"[1e300]\" is not a JSON array of numbers"},
      {std::string(kHeader) + "\n1,A,x,,1,a,0,0,0,90,240,1,,,0", "row 1, column \"type\": \"\" is not an integer"},
      // The cell shown in the message is escaped and cut short.
      {std::string(kHeader) + "\n1,A,x,,1,a,0,0,0,90,240,1,,0,\"1\n" + std::string(50, 'z') + "\"",
       "row 1, column \"isZuzevUveza\": \"1\\x0a" + std::string(38, 'z') + "\"... is not an integer"},
  };
  for (const auto& c : cases) {
    const auto result = TryParseStoreData(c.csv);
    EXPECT_EQ(result.storeData, nullptr) << c.csv;
    EXPECT_EQ(result.error, c.error) << c.csv;
  }
}

TEST_F(StoreDataParserTest, DuplicateUnknownColumnsAreIgnored) {
  // The two commas add two columns with the same empty name, which makes 17 cells a row. Naming a
  // column twice is an error only for the columns the parser knows.
  const auto store = ParseStoreData(std::string(kHeader) + ",,\n1,A,x,,1,a,0,0,0,90,240,1,,0,0,p,q\n");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->listAllSongs.size(), 1u);
}

TEST_F(StoreDataParserTest, RaggedRowsAreSkippedSilently) {
  // A wrong number of cells costs just that row, with no log line, whereas an unreadable number in
  // a complete row refuses the whole table.
  LogCapture log;
  const auto store = ParseStoreData(Fixture("catalogue.csv"));
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetSongDataModelById(8), nullptr) << "one cell too many";
  EXPECT_EQ(store->GetSongDataModelById(7), nullptr) << "one cell too few";
  ASSERT_TRUE(store->GetSongDataModelById(9)) << "the row after them";
  EXPECT_TRUE(log.Lines().empty());
}

// A table that ends in the middle of a row was cut short (the songs after it are
// lost): the songs before still load, and a warning says where it ends.
TEST_F(StoreDataParserTest, ATableCutInTheMiddleOfARowIsAWarning) {
  const std::string header =
      "ID,name,author,songURL,fileVersion,storeID,price,starsToUnlock,LvToUnlock,maxBPM,tickPerTile,"
      "speedModifier,speedPerStar,type,isZuzevUveza\n";
  const std::string rows = "1,A,X,,1,a,0,0,0,60,480,1,,0,0\n2,B,Y,,1,b,0,0,0,60,480,1,,0,0\n";
  // The first cut leaves 7 of the 15 cells, and the second stops inside an open quote. What sets
  // them apart from an ordinary short row is that the text ends there without a line break.
  for (const char* cut : {"3,C,Z,,1,c,0", "3,\"C, the cut"}) {
    LogCapture log;
    const auto store = ParseStoreData(header + rows + cut);
    ASSERT_TRUE(store) << cut;
    EXPECT_EQ(store->listAllSongs.size(), 2u) << cut;
    EXPECT_TRUE(log.ContainsSubstring("Song catalogue: the table ends in the middle of row 3 (")) << cut;
    EXPECT_TRUE(log.ContainsSubstring("of 15 cells): it is cut short")) << cut;
  }
  // Whole rows, with the line break after the last or without it: no warning.
  for (const std::string& whole : {header + rows, header + rows.substr(0, rows.size() - 1)}) {
    LogCapture log;
    ASSERT_TRUE(ParseStoreData(whole));
    EXPECT_TRUE(log.Lines().empty());
  }
}

// Mutates the fixture at random: the parser either accepts it or rejects it with a
// reason, and never throws or crashes.
TEST_F(StoreDataParserTest, RandomDamageNeverBreaksTheParser) {
  const std::string original = Fixture("catalogue.csv");
  // Holds what matters to the readers: quotes, commas and line breaks for CSV, brackets and braces
  // for JSON, the signs and digits of numbers, and the bytes of the byte order mark.
  const std::string noise = "\",\n\r[]{}.-+e0123456789 \xEF\xBB\xBF";
  // A fixed seed gives the same 2000 texts on every run, so a failure can be repeated. Changing
  // the order of the random calls changes all of the texts.
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    std::string text = original;
    const int edits = 1 + static_cast<int>(random() % 6);
    // Erasing can use up the text, and the remainder by its size just below would then divide by
    // zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = noise[random() % noise.size()]; break;
        case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
        // Removes 1 to 8 characters. An erase that reaches past the end simply stops there.
        default: text.erase(at, 1 + random() % 8); break;
      }
    }
    StoreDataParseResult result;
    ASSERT_NO_THROW(result = TryParseStoreData(text)) << text;
    // Exactly one of the two is present: a store without an error, or an error without a store.
    EXPECT_EQ(result.storeData == nullptr, !result.error.empty());
    if (result.storeData) {
      const auto& s = *result.storeData;
      // Each song falls on one side of the price split, so the two lists together must be as long
      // as the full one, however damaged the input was.
      EXPECT_EQ(s.listNormalSongs.size() + s.listPremiumSongs.size(), s.listAllSongs.size());
    }
  }
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

// Speed lists are read by a quick path for plain lists and by the JSON reader for
// everything else: both must agree with JSON's own reading on every text.
TEST_F(StoreDataParserTest, SpeedListsReadAsJsonReadsThem) {
  std::mt19937 random(5);
  // Mixes valid pieces with near misses that JSON refuses, such as 01, 1. and .5, and with 1e40,
  // which is finite as a double but not as a float.
  const std::vector<std::string> pieces = {"[", "]", ",", " ", "1", "0", "2.5", "-", ".", "e", "E", "+", "7",
                                           "01", "1e40", "\t", "[1]", "{}", "x", "\"1\"", "1.", ".5", "-0"};
  for (int round = 0; round < 4000; ++round) {
    // The cell starts with a bracket, so it is never empty. An empty cell would be accepted as "no
    // list", which JSON's reading could not confirm.
    std::string cell = "[";
    const int count = static_cast<int>(random() % 7);
    for (int k = 0; k < count; ++k) cell += pieces[random() % pieces.size()];
    if (random() % 4 != 0) cell += "]";
    std::string quoted;
    // A quote inside a quoted CSV cell is written twice. Otherwise the piece "1" with its quotes
    // would end the cell early.
    for (char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    const std::string csv = std::string(kHeader) + "\n1,a,b,,1,s,0,0,0,60,480,1.0,\"" + quoted + "\",0,0\n";
    const auto result = TryParseStoreData(csv);

    std::optional<std::vector<float>> expected;
    // Objects and nested arrays are ruled out by their characters before the text is parsed. The
    // search for a bracket starts at 1 to pass over the cell's own opening one.
    bool valid = cell.find('{') == std::string::npos && cell.find('[', 1) == std::string::npos;
    if (valid) {
      // With exceptions turned off, bad text gives a discarded value, which is not an array and so
      // counts as invalid.
      const auto json = nlohmann::json::parse(cell, nullptr, false);
      valid = json.is_array();
      std::vector<float> values;
      for (const auto& item : valid ? json : nlohmann::json::array()) {
        if (!item.is_number() || !std::isfinite(static_cast<float>(item.get<double>()))) {
          valid = false;
          break;
        }
        values.push_back(static_cast<float>(item.get<double>()));
      }
      // An empty list is valid but leaves the expectation without a value, because the parser
      // keeps such a list as absent.
      if (valid && !values.empty()) expected = values;
    }
    ASSERT_EQ(result.storeData != nullptr, valid) << cell << " " << result.error;
    if (valid) {
      ASSERT_EQ(result.storeData->listAllSongs[0]->speedPerStar, expected) << cell;
    }
  }
}


// Decimal cells are read exactly as the standard reader reads them (to the last
// bit, sign of zero included): the speed modifier and battle factor as floats,
// speed list items as doubles kept as floats.
TEST_F(StoreDataParserTest, DecimalsReadToTheBitAsTheStandardReaderReadsThem) {
  std::mt19937 random(11);
  const auto decimal = [&] {
    std::string text = random() % 4 == 0 ? "-" : "";
    // 1 to 9 digits before the point and 0 to 12 after it, so many of the texts have more digits
    // than a float can hold and rounding matters.
    const int whole = 1 + static_cast<int>(random() % 9), fraction = static_cast<int>(random() % 13);
    for (int k = 0; k < whole; ++k)  // no leading zero: JSON has none
      text += static_cast<char>(k == 0 && whole > 1 ? '1' + random() % 9 : '0' + random() % 10);
    if (fraction > 0) text += '.';
    for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  // Comparing with == would take -0 and 0 as equal, so the sign of zero could get lost unnoticed.
  // The bit patterns tell them apart.
  const auto bits = [](float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string modifier = decimal(), item = decimal(), battle = decimal();
    const std::string csv = std::string(kHeader) + ",BattleSpeedChange\n1,a,b,,1,s,0,0,0,60,480," + modifier + ",\"[" +
                            item + "]\",0,0," + battle + "\n";
    const auto result = TryParseStoreData(csv);
    ASSERT_NE(result.storeData, nullptr) << csv << result.error;
    const auto& song = *result.storeData->listAllSongs[0];
    float expectedModifier = 0, expectedBattle = 0;
    double expectedItem = 0;
    // Read straight into a float, so the text is rounded once.
    std::from_chars(modifier.data(), modifier.data() + modifier.size(), expectedModifier);
    std::from_chars(battle.data(), battle.data() + battle.size(), expectedBattle);
    // Read as a double first and narrowed to a float in the comparison. Rounding twice can differ
    // from rounding once in the last bit, so the expectation has to take the same two steps as the
    // parser.
    std::from_chars(item.data(), item.data() + item.size(), expectedItem);
    ASSERT_EQ(bits(song.speedModifier), bits(expectedModifier)) << modifier;
    ASSERT_EQ(bits(song.battleSpeedFactor), bits(expectedBattle)) << battle;
    ASSERT_TRUE(song.speedPerStar.has_value()) << item;
    ASSERT_EQ(bits(song.speedPerStar->at(0)), bits(static_cast<float>(expectedItem))) << item;
  }
}

}  // namespace
}  // namespace tilefall
