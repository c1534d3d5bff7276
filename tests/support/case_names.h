#pragma once
// Readable names for the cases of a parameterised test, so ctest and a failure
// name the case instead of dumping its bytes. Every INSTANTIATE_TEST_SUITE_P table
// passes one of these (or its own lambda) as its name generator.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace tilefall::testing {

// A description as a test name: letters and digits kept, a '-' before a digit
// read as "minus", every other run of characters one '_'
// ("from the bottom, 1 unit" -> "from_the_bottom_1_unit", "-5" -> "minus5").
std::string CaseName(std::string_view text);

// The parts streamed with spaces between them, as a test name:
// CaseNameOf(120, "bpm", 0.5f, "beats") -> "120_bpm_0_5_beats".
template <typename... Parts>
std::string CaseNameOf(const Parts&... parts) {
  std::ostringstream text;
  ((text << parts << ' '), ...);
  return CaseName(text.str());
}

// The name generator of a table whose cases carry their description in `member`.
template <typename Case, typename Text>
auto CaseNameFrom(Text Case::*member) {
  return [member](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param.*member); };
}

}  // namespace tilefall::testing
