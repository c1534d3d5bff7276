/*
 * Sorts out input that cannot serve as a chart, in two stages. DescribeNonChart works on raw text
 * before any chart is read: it parses the text as JSON, explains what failed to parse, and
 * otherwise looks at the root and a few telling members. UnplayableChart works on a song already
 * read and checks its tempo and the span of its notes. Both return nothing when they have no
 * objection, and neither keeps state between calls.
 */
#include "tools/chart_input.h"

#include <cmath>
#include <sstream>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/json_parse.h"

namespace tilefall::tools {
namespace {

using nlohmann::json;

// Empty text counts as blank too, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which bytes above 127 can be as
// plain char.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Rows of cells: every one of the first lines holds the same separator.
std::optional<std::string> DescribeTable(std::string_view text) {
  // Without a line break find gives npos and the whole text is the first line. Tab is tried before
  // comma, so a tab-separated row with commas inside its cells is still named tab-separated.
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  for (const auto& [separator, name] : {std::pair{'\t', "tab-separated"}, std::pair{',', "comma-separated"}})
    if (firstLine.find(separator) != std::string_view::npos)
      return std::string("a table (") + name + " rows), not a chart";
  return std::nullopt;
}

const char* JsonKind(const json& value) {
  if (value.is_array()) return "a JSON array";
  if (value.is_string()) return "a JSON string";
  if (value.is_number()) return "a JSON number";
  if (value.is_boolean()) return "a JSON boolean";
  return "JSON null";
}

}  // namespace

std::optional<std::string> DescribeNonChart(std::string_view text) {
  if (IsBlank(text)) return "an empty file, not a chart";
  json root;
  std::string error;
  if (!platform::ParseJsonText(text, root, error)) {
    // A number out of range is found only in text that is JSON up to it: a chart
    // the chart reader names itself, never a table for the commas between members.
    if (error == platform::kJsonNumberOutOfRange) return std::nullopt;
    // IsBlank has ruled out text of white space alone, so a character is always found here. The
    // brace is tested before the table because a broken chart has commas between its members and
    // would pass for comma-separated rows.
    if (text[text.find_first_not_of(" \t\r\n")] == '{') return "a chart that does not read: " + error;
    if (auto table = DescribeTable(text)) return table;
    return "not JSON, so not a chart";
  }
  if (!root.is_object()) return std::string(JsonKind(root)) + ", not a chart (a JSON object)";
  if (root.contains("musics") || root.contains("baseBpm"))
    return "a tiles chart (\"musics\" of score strings), not a chart of timed notes";
  // Only the first note is judged. {"time": 1.5, "midi": 60} is named a note list, while a note
  // with timeMs, or an empty "notes" array, is left to the chart reader.
  const auto notes = root.find("notes");
  if (notes != root.end() && notes->is_array() && !notes->empty() && notes->front().is_object()) {
    const json& note = notes->front();
    if (!note.contains("timeMs") && (note.contains("time") || note.contains("midi")))
      return "a note list (times in seconds), not a chart: make a chart of it with "
             "'tilefall-tools create-chart --source FILE --bpm N --out CHART.json'";
  }
  return std::nullopt;
}

std::optional<std::string> UnplayableChart(const OnSSong& song) {
  constexpr double kLongestSongMs = 24.0 * 60 * 60 * 1000;
  // Written as a negation so that NaN, which fails every comparison, is refused as well; isfinite
  // then refuses infinity.
  if (!(song.bpm > 0) || !std::isfinite(song.bpm)) {
    std::ostringstream bpm;
    bpm << song.bpm;
    return "has no playable tempo (bpm " + bpm.str() + "): it must be above 0";
  }
  for (size_t i = 0; i < song.notes.size(); ++i) {
    const auto& n = song.notes[i];
    // The limit is 86,400,000 ms and applies to the note's end: a start of 86,399,000 with a
    // length of 2,000 ends at 86,401,000 and is refused, though it starts in time.
    const double end = static_cast<double>(n.timeMs) + n.durationMs;
    if (!std::isfinite(end) || n.timeMs < 0 || n.durationMs < 0 || end > kLongestSongMs)
      return "has a note (number " + std::to_string(i + 1) + ") outside the span of any song (0 to 24 hours)";
  }
  return std::nullopt;
}

}  // namespace tilefall::tools
