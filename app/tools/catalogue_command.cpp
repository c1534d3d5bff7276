// tilefall-tools catalogue FILE: reads a song catalogue table and prints it as JSON.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/catalogue/store_data_parser.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

nlohmann::ordered_json IdList(const SongList& songs) {
  auto ids = nlohmann::ordered_json::array();
  for (const auto& song : songs) ids.push_back(song->ID);
  return ids;
}

int RunCatalogue(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tilefall-tools catalogue FILE\n");
    return 2;
  }
  const std::string path = argv[0];
  std::error_code ec;
  std::ifstream file;
  if (!std::filesystem::is_directory(path, ec)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    std::fprintf(stderr, "tilefall-tools catalogue: cannot read %s\n", path.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::fprintf(stderr, "tilefall-tools catalogue: cannot read %s\n", path.c_str());
    return 1;
  }

  const auto result = TryParseStoreData(text);
  if (!result.storeData) {
    std::fprintf(stderr, "tilefall-tools catalogue: %s: %s\n", path.c_str(), result.error.c_str());
    return 1;
  }

  const StoreDataModel& store = *result.storeData;
  nlohmann::ordered_json out;
  auto songs = nlohmann::ordered_json::array();
  for (const auto& song : store.listAllSongs) songs.push_back(*song);
  out["songs"] = std::move(songs);
  out["listHotSongs"] = IdList(store.listHotSongs);
  out["listNewSongs"] = IdList(store.listNewSongs);
  out["listNormalSongs"] = IdList(store.listNormalSongs);
  out["listPremiumSongs"] = IdList(store.listPremiumSongs);
  // Cells are raw bytes; replace what is not UTF-8 rather than fail to print.
  std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return 0;
}

const ToolCommandRegistration registration({
    "catalogue",
    "FILE  parse a song catalogue table (CSV) and print its songs and lists as JSON",
    RunCatalogue,
});

}  // namespace
}  // namespace tilefall::tools
