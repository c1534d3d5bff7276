// The checked binary archive of the tile cache: a record graph of strings,
// numbers, lists and shared records, as FileSystem::Load reads it.
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "core/files/checked_binary_archive.h"
#include "core/files/file_system.h"
#include "fuzz_support.h"

namespace {

struct Tile {
  int32_t tick = 0;
  float length = 0;
  std::vector<std::string> sounds;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(tick, length, sounds);
  }
};

struct TileList {
  std::string storeID;
  int32_t version = 0;
  std::vector<std::shared_ptr<Tile>> tiles;
  std::vector<double> times;
  std::vector<uint8_t> flags;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(storeID, version, tiles, times, flags);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const tilefall::Bytes bytes(data, data + size);
  std::string error;
  tilefall::FileSystem::Deserialize<TileList>(bytes, error);
  // The same bytes read as the record itself, without the type name in front.
  try {
    tilefall::CheckedBinaryInputArchive archive(bytes.data(), bytes.size());
    TileList list;
    archive(list);
  } catch (const std::exception&) {
  }
  return 0;
}
