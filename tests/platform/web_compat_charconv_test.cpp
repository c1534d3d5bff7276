// The web build's floating-point <charconv> forms give what the standard
// library's give: the same text for every float written, the same value, end and
// error for every text read.
#include "platform/browser/compat/web_compat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tilefall {
namespace {

// The text is cut at the returned end pointer, so no terminator in the buffer is needed. A failed
// conversion becomes "<error>", which matches no number's text and so shows up as a plain mismatch
// in the comparisons.
template <typename T>
std::string CompatText(T value) {
  char buffer[64];
  const auto result = tilefall_web_compat::ShortestText(buffer, buffer + sizeof buffer, value);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : "<error>";
}

// The error code goes unread because 64 characters hold any float or double in shortest form,
// which needs about 24 at most.
template <typename T>
std::string StandardText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::vector<float> SampleFloats() {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 59.983334f, 100.0f, 1e20f, 1.5e-7f, 123456789.0f,
                               0.001f, 1e-5f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
  std::mt19937 bits(7);
  // Raw bit patterns reach every exponent, subnormals included, which a uniform range would hardly
  // touch. About 1 in 256 has all exponent bits set, so slightly fewer than 20000 remain once the
  // NaNs are dropped; infinities stay in.
  for (int i = 0; i < 20000; ++i) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
    if (!std::isnan(value)) values.push_back(value);
  }
  std::mt19937 plain(8);
  std::uniform_real_distribution<float> range(-1000.0f, 1000.0f);
  for (int i = 0; i < 5000; ++i) values.push_back(range(plain));
  return values;
}

TEST(WebCompatCharconvTest, FloatsAreWrittenAsTheStandardWriterWritesThem) {
  // Comparing text rather than values also tells -0 from 0. The assertion ends the test at the
  // first mismatch instead of reporting thousands.
  for (const float value : SampleFloats()) ASSERT_EQ(CompatText(value), StandardText(value)) << value;
  for (const double value : {0.1, 1.0 / 3.0, 1e300, -2.5e-300, 5e-324, 123456.0, 1e16})
    EXPECT_EQ(CompatText(value), StandardText(value)) << value;
}

TEST(WebCompatCharconvTest, AShortBufferIsTooSmall) {
  char buffer[3];
  // The shortest text, 59.983334, takes nine characters and the buffer has three. As with
  // std::to_chars, the returned pointer is then the end of the buffer.
  const auto result = tilefall_web_compat::ShortestText(buffer, buffer + sizeof buffer, 59.983334f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(WebCompatCharconvTest, TextsAreReadAsTheStandardReaderReadsThem) {
  const std::vector<std::string> texts = {
      "0", "-0", "1.5", "-2.25e3", "1e400", "1e-400", "+1", " 1", "", "-", ".5", "5.", "abc", "1.5abc", "0x1p3",
      "-0x10", "inf", "-infinity", "nan", "1e", "1e+", "3.4028236e38", "1.17549435e-38", "12,5", "00012", "1.0e-2x"};
  for (const std::string& text : texts) {
    const char* first = text.data();
    const char* last = first + text.size();
    double compat = 42, standard = 42;
    const auto c = tilefall_web_compat::ReadNumber(first, last, compat);
    const auto s = std::from_chars(first, last, standard);
    EXPECT_EQ(c.ec, s.ec) << '"' << text << '"';
    // Offsets show how much was consumed: 3 for "1.5abc", 1 for "1e", whose exponent has no
    // digits, and 0 where no number is found.
    EXPECT_EQ(c.ptr - first, s.ptr - first) << '"' << text << '"';
    // NaN is unequal even to itself, so for "nan" only the error and the end are compared.
    if (s.ec == std::errc() && !std::isnan(standard)) {
      EXPECT_EQ(compat, standard) << '"' << text << '"';
    }
    // Floats need their own pass because their range differs: 3.4028236e38 is an ordinary double
    // but rounds past the largest float, so it is out of range here.
    float compatFloat = 42, standardFloat = 42;
    const auto cf = tilefall_web_compat::ReadNumber(first, last, compatFloat);
    const auto sf = std::from_chars(first, last, standardFloat);
    EXPECT_EQ(cf.ec, sf.ec) << "float \"" << text << '"';
    EXPECT_EQ(cf.ptr - first, sf.ptr - first) << "float \"" << text << '"';
    if (sf.ec == std::errc() && !std::isnan(standardFloat)) {
      EXPECT_EQ(compatFloat, standardFloat) << "float \"" << text << '"';
    } else if (sf.ec != std::errc()) {
      // A failed read must leave its target alone, so the 42 set beforehand has to survive.
      EXPECT_EQ(compatFloat, 42.0f) << "float \"" << text << '"';
    }
  }
}

}  // namespace
}  // namespace tilefall
