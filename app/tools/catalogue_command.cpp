// tilefall-tools catalogue FILE: reads a song catalogue table and prints it as JSON.
#include <iostream>
#include <string>

#include "core/catalogue/store_data_parser.h"
#include "core/files/file_size_limits.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "catalogue";

// The four lists print as IDs only; the full song objects appear once, under "songs", so a reader
// joins the two by ID.
nlohmann::ordered_json IdList(const SongList& songs) {
  auto ids = nlohmann::ordered_json::array();
  for (const auto& song : songs) ids.push_back(song->ID);
  return ids;
}

int RunCatalogue(const std::string& path) {
  std::string error;
  const auto text = ReadInputFile(path, kTableFileBound, error);
  if (!text) return Fail(kName, error);
  const auto result = TryParseStoreData(*text);
  // A missing storeData means the table did not parse and carries its reason. It is tested before
  // noSongs because a header without rows parses, yet still counts as a failure here.
  if (!result.storeData) return Fail(kName, path + ": " + result.error);
  if (result.noSongs) return Fail(kName, path + ": no songs (the table has a header but not one song row)");

  const StoreDataModel& store = *result.storeData;
  nlohmann::ordered_json out;
  auto songs = nlohmann::ordered_json::array();
  for (const auto& song : store.listAllSongs) songs.push_back(*song);
  out["songs"] = std::move(songs);
  out["listHotSongs"] = IdList(store.listHotSongs);
  out["listNewSongs"] = IdList(store.listNewSongs);
  out["listNormalSongs"] = IdList(store.listNormalSongs);
  out["listPremiumSongs"] = IdList(store.listPremiumSongs);
  // Songs left out because their ID or storeID repeats an earlier one's.
  out["repeats"] = result.warnings;
  // The warning goes to standard error so that standard output stays one JSON document. The songs
  // that were read are still printed and the exit status stays 0.
  if (!result.cutShort.empty())
    std::cerr << "tilefall-tools " << kName << ": warning: " << path << ": " << result.cutShort << '\n';
  PrintJson(out, 2);
  return 0;
}

CommandRun Define(CLI::App& command) {
  // The parser writes into this string after Define has returned, so the returned function shares
  // its ownership and keeps it alive until the run.
  auto path = std::make_shared<std::string>();
  command.add_option("FILE", *path, "The catalogue table (CSV)")->type_name("")->required();
  return [path] { return RunCatalogue(*path); };
}

const ToolCommandRegistration kRegistration{
    {kName, "Parse a song catalogue table (CSV) and print its songs and lists as JSON", Define}};

}  // namespace
}  // namespace tilefall::tools
