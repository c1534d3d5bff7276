// The song catalogue read from its table.
// Sections: Columns · Messages · Song storage (the blocks of songs and the
// tables that find repeats) · The parser · Entry points.
#include "core/catalogue/store_data_parser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/catalogue/catalogue_cells.h"
#include "platform/csv_reader.h"
#include "platform/debug.h"

namespace tilefall {
namespace {

using catalogue_cells::ParseDecimal;
using catalogue_cells::ParseFloatList;
using catalogue_cells::ParseInt32;

// --- Columns ---

// Required columns, in the order their cells fill a song.
enum Column : size_t {
  kID,
  kName,
  kAuthor,
  kSongURL,
  kFileVersion,
  kStoreID,
  kPrice,
  kStarsToUnlock,
  kLvToUnlock,
  kMaxBPM,
  kTickPerTile,
  kSpeedModifier,
  kSpeedPerStar,
  kType,
  kIsZuzevUveza,
  kRequiredColumnCount,
};

constexpr std::array<const char*, kRequiredColumnCount> kRequiredColumns = {
    "ID",         "name",   "author",        "songURL",      "fileVersion",
    "storeID",    "price",  "starsToUnlock", "LvToUnlock",   "maxBPM",
    "tickPerTile", "speedModifier", "speedPerStar", "type", "isZuzevUveza",
};
constexpr const char* kBattleSpeedColumn = "BattleSpeedChange";  // optional; 1 when missing or unreadable

constexpr size_t kSongListCapacity = 100;
constexpr size_t kColumnMapCapacity = 10;

// --- Messages ---

// A cell shown in a message: quoted, control characters escaped, long text cut.
std::string QuoteCell(std::string_view cell) {
  constexpr size_t kMaxShown = 40;
  std::string shown = "\"";
  for (size_t i = 0; i < cell.size() && i < kMaxShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xf];
    } else {
      shown += static_cast<char>(c);
    }
  }
  shown += '"';
  if (cell.size() > kMaxShown) shown += "...";
  return shown;
}

std::string CellError(int32_t row, const char* column, std::string_view cell, const char* what) {
  return "row " + std::to_string(row) + ", column \"" + column + "\": " + QuoteCell(cell) + " " + what;
}

StoreDataParseResult Rejected(std::string error) {
  StoreDataParseResult result;
  result.error = std::move(error);
  return result;
}

using Cells = std::span<const std::string_view>;

// --- Song storage ---

// The kept songs by one key: an open-addressed table of song numbers sized for
// the table's rows up front, so finding the first of a repeated key allocates
// nothing per song. Each slot keeps a 32-bit tag of its key (the key itself for
// an ID, a hash for a storeID) next to the song's number, so a probe reads no
// song unless the tags agree.
class FirstSongs {
 public:
  struct Probe {
    int64_t found = -1;  // number of the kept song with the key, or -1
    size_t slot = 0;     // where the key goes when it is new
  };

  // Room for `songs` keys; the table never fills, so a probe always ends.
  void Reserve(size_t songs) {
    size_t size = 16;
    while (size < 2 * songs) size *= 2;  // at most half full
    slots_.assign(size, Slot{});
    mask_ = size - 1;
  }

  // `sameKey(number)` tells whether the kept song `number` has the key.
  template <typename SameKey>
  Probe Find(uint64_t hash, uint32_t tag, SameKey&& sameKey) const {
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.numberPlusOne == 0) return Probe{-1, i};
      if (slot.tag == tag && sameKey(slot.numberPlusOne - 1)) return Probe{slot.numberPlusOne - 1, i};
    }
  }

  void Put(const Probe& probe, uint32_t tag, uint32_t number) { slots_[probe.slot] = Slot{tag, number + 1}; }

 private:
  struct Slot {
    uint32_t tag = 0;
    uint32_t numberPlusOne = 0;  // 0: free
  };
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

// Spreads consecutive IDs over the table (Fibonacci hashing).
uint64_t HashId(int32_t id) { return (static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ull) >> 16; }

// The songs of one catalogue, built in place in blocks of a few dozen: one
// allocation per block instead of one per song, and no block so large that the
// allocator maps and unmaps it on its own.
class SongBlocks {
 public:
  static constexpr size_t kSongsPerBlock = 64;

  SongDataModel& Add() {
    if (count_ == blocks_.size() * kSongsPerBlock) blocks_.push_back(std::make_unique<SongDataModel[]>(kSongsPerBlock));
    return (*this)[count_++];
  }
  // Gives the newest song's place back, emptied.
  void DropLast() { (*this)[--count_] = SongDataModel{}; }
  size_t size() const { return count_; }
  SongDataModel& operator[](size_t k) { return blocks_[k / kSongsPerBlock][k % kSongsPerBlock]; }
  const SongDataModel& operator[](size_t k) const { return blocks_[k / kSongsPerBlock][k % kSongsPerBlock]; }

 private:
  std::vector<std::unique_ptr<SongDataModel[]>> blocks_;
  size_t count_ = 0;
};

// --- The parser ---

size_t CountLineFeeds(std::string_view text) {
  size_t count = 0;
  const char* at = text.data();
  const char* end = at + text.size();
  while (const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

class Parser {
 public:
  StoreDataParseResult Run(std::string_view csv) {
    store_ = std::make_shared<StoreDataModel>();
    // Room for every row (a line feed per row at most), so no list grows while read.
    const size_t rows = std::max(kSongListCapacity, CountLineFeeds(csv) + 1);
    songs_ = std::make_shared<SongBlocks>();
    store_->listAllSongs.reserve(rows);
    store_->listNormalSongs.reserve(rows);
    store_->listPremiumSongs.reserve(rows);
    store_->listHotSongs.reserve(rows);
    store_->listNewSongs.reserve(rows);
    songsById_.Reserve(rows);
    songsByStoreId_.Reserve(rows);
    rowOfSong_.reserve(rows);
    columns_.reserve(kColumnMapCapacity);

    CSVReader::ReadRecords(csv, [this](int32_t index, Cells line) {
      if (!error_.empty()) return;
      if (index == 0)
        ReadHeader(line);
      else
        ReadSong(index, line);
    });
    if (error_.empty() && !sawHeader_) error_ = "the table has no header row";
    if (error_.empty()) WarnWhenCutShort(csv);
    if (!error_.empty()) return Rejected(error_);
    store_->version = 0;
    StoreDataParseResult result;
    result.noSongs = store_->listAllSongs.empty();
    result.storeData = std::move(store_);
    result.warnings = std::move(warnings_);
    result.cutShort = std::move(cutShort_);
    return result;
  }

 private:
  void ReadHeader(Cells line) {
    sawHeader_ = true;
    headerCellCount_ = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
      const std::string name(line[i]);
      const bool inserted = columns_.emplace(name, i).second;
      // Two columns of the same known name leave it unclear which one counts.
      if (!inserted && IsKnownColumn(name)) {
        error_ = "the header (row 0) names the column \"" + name + "\" twice";
        return;
      }
    }
    for (size_t c = 0; c < kRequiredColumnCount; ++c) {
      const auto it = columns_.find(kRequiredColumns[c]);
      if (it == columns_.end()) {
        error_ = std::string("the header (row 0) lacks the column \"") + kRequiredColumns[c] + "\"";
        return;
      }
      required_[c] = it->second;
    }
    if (const auto it = columns_.find(kBattleSpeedColumn); it != columns_.end()) battleSpeed_ = it->second;
  }

  static bool IsKnownColumn(const std::string& name) {
    if (name == kBattleSpeedColumn) return true;
    for (const char* required : kRequiredColumns)
      if (name == required) return true;
    return false;
  }

  // A last row short of cells without a line break after it is where the file
  // ends early (a copy or download cut short): the songs that followed are lost.
  void WarnWhenCutShort(std::string_view csv) {
    if (shortRow_ < 0 || shortRow_ != lastRow_ || csv.back() == '\n' || csv.back() == '\r') return;
    cutShort_ = "the table ends in the middle of row " + std::to_string(shortRow_) + " (" +
                std::to_string(shortRowCells_) + " of " + std::to_string(headerCellCount_) +
                " cells): it is cut short, and the song of that row is left out";
  }

  void ReadSong(int32_t row, Cells line) {
    lastRow_ = row;
    if (line.size() < headerCellCount_) {
      shortRow_ = row;
      shortRowCells_ = line.size();
    }
    if (line.size() != headerCellCount_) return;  // a ragged row is skipped, its neighbours still count
    // Songs are built in place in the catalogue's blocks; a row that does not
    // become a song gives its place back.
    SongDataModel& song = songs_->Add();
    if (!FillSong(row, line, song) || IsRepeat(row, song)) {
      songs_->DropLast();
      return;
    }
    // Each list holds the song through the blocks, which live as long as any song does.
    std::shared_ptr<SongDataModel> shared(songs_, &song);
    if (song.type == SongItemType::New) store_->listNewSongs.push_back(shared);
    if (song.type == SongItemType::Hot) store_->listHotSongs.push_back(shared);
    if (song.pricePrimary > 0)
      store_->listPremiumSongs.push_back(shared);
    else
      store_->listNormalSongs.push_back(shared);
    store_->listAllSongs.push_back(std::move(shared));
  }

  // The row's cells into `song`; false with `error_` set at the first unreadable cell.
  bool FillSong(int32_t row, Cells line, SongDataModel& song) {
    const auto cell = [&](Column c) -> std::string_view { return line[required_[c]]; };
    const auto readInt = [&](Column c, int32_t& field) {
      if (ParseInt32(cell(c), field)) return true;
      error_ = CellError(row, kRequiredColumns[c], cell(c), "is not an integer");
      return false;
    };
    int32_t maxBPM = 0;
    if (!readInt(kID, song.ID) || !readInt(kFileVersion, song.version) || !readInt(kPrice, song.pricePrimary) ||
        !readInt(kStarsToUnlock, song.starsToUnlock) || !readInt(kLvToUnlock, song.LvToUnlock) ||
        !readInt(kMaxBPM, maxBPM) || !readInt(kTickPerTile, song.ticksPerTile))
      return false;
    song.maxBPM = static_cast<float>(maxBPM);
    if (!ParseDecimal(cell(kSpeedModifier), song.speedModifier)) {
      error_ = CellError(row, kRequiredColumns[kSpeedModifier], cell(kSpeedModifier), "is not a decimal number");
      return false;
    }
    if (!cell(kSpeedPerStar).empty()) {
      std::vector<float> speeds;
      if (!ParseFloatList(cell(kSpeedPerStar), speeds)) {
        error_ = CellError(row, kRequiredColumns[kSpeedPerStar], cell(kSpeedPerStar),
                           "is not a JSON array of numbers");
        return false;
      }
      if (!speeds.empty()) song.speedPerStar = std::move(speeds);
    }
    int32_t type = 0;
    if (!readInt(kType, type)) return false;
    song.type = static_cast<SongItemType>(type);
    if (!readInt(kIsZuzevUveza, song.isZuzevUveza)) return false;
    if (battleSpeed_ && !ParseDecimal(line[*battleSpeed_], song.battleSpeedFactor)) song.battleSpeedFactor = 1;
    // Texts last: a row refused for a number costs no copy.
    song.name = cell(kName);
    song.author = cell(kAuthor);
    song.songURL = cell(kSongURL);
    song.storeID = cell(kStoreID);
    return true;
  }

  // Whether `song`, the newest in the block, repeats the ID or storeID of a kept
  // song (named in a warning); if not, it is indexed as kept.
  bool IsRepeat(int32_t row, const SongDataModel& song) {
    const SongBlocks& songs = *songs_;
    const auto number = static_cast<uint32_t>(songs.size() - 1);
    const auto idTag = static_cast<uint32_t>(song.ID);
    const auto byId = songsById_.Find(HashId(song.ID), idTag, [](uint32_t) { return true; });
    if (byId.found >= 0) {
      warnings_.push_back("row " + std::to_string(row) + " repeats the ID " + std::to_string(song.ID) + " of row " +
                          std::to_string(rowOfSong_[byId.found]) + "; only the first is kept");
      return true;
    }
    const uint64_t storeIdHash = std::hash<std::string_view>{}(song.storeID);
    const auto storeIdTag = static_cast<uint32_t>(storeIdHash >> 32);
    const auto byStoreId = songsByStoreId_.Find(storeIdHash, storeIdTag,
                                                [&](uint32_t kept) { return songs[kept].storeID == song.storeID; });
    if (byStoreId.found >= 0) {
      warnings_.push_back("row " + std::to_string(row) + " repeats the storeID " + QuoteCell(song.storeID) +
                          " of row " + std::to_string(rowOfSong_[byStoreId.found]) + "; only the first is kept");
      return true;
    }
    songsById_.Put(byId, idTag, number);
    songsByStoreId_.Put(byStoreId, storeIdTag, number);
    rowOfSong_.push_back(row);
    return false;
  }

  std::shared_ptr<StoreDataModel> store_;
  std::shared_ptr<SongBlocks> songs_;  // every kept song, in table order
  FirstSongs songsById_;
  FirstSongs songsByStoreId_;
  std::vector<int32_t> rowOfSong_;  // the table row of each kept song, for the warnings
  std::vector<std::string> warnings_;
  std::string cutShort_;
  std::unordered_map<std::string, size_t> columns_;
  std::array<size_t, kRequiredColumnCount> required_{};
  std::optional<size_t> battleSpeed_;
  size_t headerCellCount_ = 0;
  int32_t lastRow_ = -1;   // the last row read
  int32_t shortRow_ = -1;  // the last row with fewer cells than the header, and how many it has
  size_t shortRowCells_ = 0;
  bool sawHeader_ = false;
  std::string error_;
};

}  // namespace

// --- Entry points ---

StoreDataParseResult TryParseStoreData(std::string_view csv) {
  // A byte-order mark from an editor is not part of the first column's name.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (csv.substr(0, kUtf8Bom.size()) == kUtf8Bom) csv.remove_prefix(kUtf8Bom.size());
  if (csv.empty()) return Rejected("the table is empty");
  try {
    return Parser().Run(csv);
  } catch (const std::exception& e) {
    return Rejected(std::string("the table could not be read: ") + e.what());
  } catch (...) {
    return Rejected("the table could not be read");
  }
}

std::shared_ptr<StoreDataModel> ParseStoreData(std::string_view csv) {
  auto result = TryParseStoreData(csv);
  if (!result.storeData) Debug::LogError("Song catalogue rejected: " + result.error);
  for (const auto& warning : result.warnings) Debug::LogWarning("Song catalogue: " + warning);
  if (!result.cutShort.empty()) Debug::LogWarning("Song catalogue: " + result.cutShort);
  if (result.noSongs) Debug::LogWarning("Song catalogue has no songs");
  return std::move(result.storeData);
}

}  // namespace tilefall
