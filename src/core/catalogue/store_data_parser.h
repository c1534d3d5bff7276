#pragma once
// Builds the song catalogue from its comma-separated table. The header row names
// the columns (any order, extra columns ignored); every later row is one song.
// A row whose cell count differs from the header's is skipped; when it is the
// last and the file ends in it, the table was cut short, which is a warning. A table whose
// header lacks a required column, or with a number cell that does not read, is
// rejected as a whole: nothing half-read reaches the game. Rows in messages are
// counted as records from 0 (the header); a quoted cell holding line breaks makes
// one row span several lines of the file. A song whose ID or storeID repeats an
// earlier song's is left out (the first is kept) and named in a warning. A table
// that reads but holds no song gives a catalogue with empty lists, flagged
// `noSongs`: start-up treats that as a failed catalogue step.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/store_data_model.h"

namespace tilefall {

struct StoreDataParseResult {
  std::shared_ptr<StoreDataModel> storeData;  // nullptr when the table is empty or rejected
  std::string error;                          // why, naming the row and column; empty on success
  std::vector<std::string> warnings;          // songs left out as repeats, each named
  std::string cutShort;                       // when the table ends in the middle of a row: where
  bool noSongs = false;                       // read, but not one song in it
};

// Parses without logging; the caller decides what to do with `error`.
StoreDataParseResult TryParseStoreData(std::string_view csv);

// Parses and logs the reason of a rejection as an error, each warning (and a
// table cut short) as a warning, and a table without songs as a warning. Returns
// nullptr for an empty or rejected table (the caller's missing-table path), else a
// new catalogue with `version` 0 (check HasSongs() for one that holds no song).
std::shared_ptr<StoreDataModel> ParseStoreData(std::string_view csv);

}  // namespace tilefall
