// Damaged and random input through every reader of local files: a clear failure,
// never a crash or a hang.
#include <gtest/gtest.h>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <fstream>
#include <random>

#include "core/files/encryption.h"
#include "core/files/file_system.h"
#include "core/files/file_utilities.h"
#include "core/config/game_config_model.h"
#include "core/files/generic_save_load.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// Mixes a string, fixed-size numbers and a list of strings, so damage can land in a length, in
// plain data or in a length nested inside a list.
struct Tiles {
  std::string name;
  std::vector<int32_t> times;
  std::vector<std::string> labels;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(name, times, labels);
  }
};

class FileParsersFuzzTest : public testing::WorldTest {
 protected:
  // Flips, inserts or deletes a few bytes.
  static std::string Mutate(std::string text, std::mt19937& rng) {
    // One to four edits, since the remainder is 0 to 3. An edit can still change nothing, for
    // instance when the new byte equals the old one.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // Empty text takes position 0, because a remainder by size zero is undefined.
      const size_t at = text.empty() ? 0 : rng() % text.size();
      switch (rng() % 3) {
        case 0:
          if (!text.empty()) text[at] = static_cast<char>(rng());
          break;
        case 1:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(rng()));
          break;
        default:
          if (!text.empty()) text.erase(at, 1);
      }
    }
    return text;
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(FileUtilities::GetWritablePath(name), std::ios::binary) << bytes;
  }
};

TEST_F(FileParsersFuzzTest, DamagedFilesNeverCrashTheReaders) {
  Debug::SetConsoleEnabled(false);
  // The fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 rng(20240611);
  GameConfigModel config;
  const std::string plainJson = JsonText<GameConfigModel>::Write(config);
  const std::string encrypted = Encryption::Encrypt(std::string_view(plainJson), "pw");
  ASSERT_TRUE(FileSystem::Save(Tiles{"song", {1, 2, 3}, {"a", "bb"}}, "tiles.nuna"));
  std::ifstream in(FileSystem::SavePath("tiles.nuna"), std::ios::binary);
  const std::string binary(std::istreambuf_iterator<char>(in), {});

  for (int i = 0; i < 400; ++i) {
    Write("config", Mutate(encrypted, rng));
    ReadStatus status{};
    const auto fromEncrypted = FileUtilities::DeserializeObjectFromFile<GameConfigModel>("config", "pw", false, &status);
    // The file was just written, so a null result must come from decryption or parsing. A partly
    // parsed record still returns an object and must not carry either of these two states.
    EXPECT_EQ(fromEncrypted == nullptr, status == ReadStatus::NotDecrypted || status == ReadStatus::NotParsed);

    Write("plain", Mutate(plainJson, rng));
    GenericSaveLoad::LoadObjectFromFile<GameConfigModel>("plain");

    Write("tiles.nuna", Mutate(binary, rng));
    const auto tiles = FileSystem::Load<Tiles>("tiles.nuna");
    if (tiles) {
      // Every element takes at least one byte in the file, and four edits add at most four bytes.
      // More elements than that would mean a damaged length was believed.
      EXPECT_LE(tiles->labels.size() + tiles->times.size(), binary.size() + 4);
    }

    // 0 to 63 random bytes, so the empty file is covered too.
    std::string noise(rng() % 64, '\0');
    for (auto& c : noise) c = static_cast<char>(rng());
    Encryption::TryDecrypt(noise, "pw");
    Write("noise", noise);
    FileSystem::Load<Tiles>("noise");
    // With an empty password the bytes are not decrypted, so the noise reaches the JSON reader
    // directly.
    FileUtilities::DeserializeObjectFromFile<GameConfigModel>("noise", "");
  }
  Debug::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace tilefall
