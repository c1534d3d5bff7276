// A `Seams` struct is known by its own list: declaring it is enough for the
// inventory to walk its members by name, filled or not, with nothing to add
// anywhere else.
#include "platform/seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tilefall {
namespace {

// A manager that exists only here: no list outside its own struct names it.
class ProbeManager {
 public:
  struct Seams {
    std::function<void()> start;
    std::function<int(int)> scale;
    std::function<std::string()> label;
    TILEFALL_SEAMS(ProbeManager, start, scale,
                   label)  // a list over two lines names the same members
  };
  static Seams& GetSeams() {
    static Seams seams;
    return seams;
  }
};

std::vector<platform::SeamState> ProbeStates() {
  std::vector<platform::SeamState> probe;
  for (const auto& state : platform::SeamRegistry::States())
    if (state.name.rfind("ProbeManager::", 0) == 0) probe.push_back(state);
  return probe;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SeamsTest, ADeclaredStructIsInTheInventoryByItsMembersNamesAndTheEmptyOnesAreUnwired) {
  ProbeManager::GetSeams() = {};
  ProbeManager::GetSeams().scale = [](int x) { return 2 * x; };

  const auto probe = ProbeStates();
  ASSERT_EQ(probe.size(), 3u);
  EXPECT_EQ(probe[0].name, "ProbeManager::Seams::label");  // the inventory is sorted by name
  EXPECT_FALSE(probe[0].filled);
  EXPECT_EQ(probe[1].name, "ProbeManager::Seams::scale");
  EXPECT_TRUE(probe[1].filled);
  EXPECT_EQ(probe[2].name, "ProbeManager::Seams::start");
  EXPECT_FALSE(probe[2].filled);

  const auto unwired = platform::SeamRegistry::Unwired();
  EXPECT_TRUE(Listed(unwired, "ProbeManager::Seams::start"));
  EXPECT_TRUE(Listed(unwired, "ProbeManager::Seams::label"));
  EXPECT_FALSE(Listed(unwired, "ProbeManager::Seams::scale"));
}

TEST(SeamsTest, ForEachVisitsTheMembersInDeclarationOrderAndCanEmptyThem) {
  ProbeManager::Seams seams;
  seams.start = [] {};
  seams.scale = [](int x) { return x; };
  seams.label = [] { return std::string("x"); };

  std::vector<std::string> names;
  seams.ForEach([&](std::string_view name, auto& seam) {
    names.emplace_back(name);
    seam = nullptr;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"start", "scale", "label"}));
  EXPECT_FALSE(seams.start || seams.scale || seams.label);
}

}  // namespace
}  // namespace tilefall
