/*
 * Reads a text list of accepted findings and decides which of a run's findings it covers. Parse
 * turns each line into six trimmed patterns, and Load hands it a file read within a size bound.
 * Allows marks the lines that match a finding, and Unmatched reads those marks, so it tells
 * something only after the run's findings have gone through Allows.
 */
#include "gallery/known_findings.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "platform/bounded_file_read.h"

namespace tilefall::gallery {
namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// `*` in a pattern stands for any run of characters ("Panel/Row[*]/Flag").
bool FieldMatches(std::string_view pattern, std::string_view value) {
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == value;
  // A value shorter than the prefix fails here, so the loop below starts within the value.
  if (value.substr(0, star) != pattern.substr(0, star)) return false;
  const std::string_view rest = pattern.substr(star + 1);
  // Tries every tail, the empty one included, so a star can stand for nothing. "Row[*]/Flag"
  // against "Row[12]/Flag" starts at 4 and matches "]/Flag" from 6.
  for (size_t from = star; from <= value.size(); ++from)
    if (FieldMatches(rest, value.substr(from))) return true;
  return false;
}

}  // namespace

std::string KnownForm(const CaseFinding& found) {
  return found.screen + " | " + found.state + " | " + found.language + " | " + found.size + " | " +
         found.finding.widget + " | " + found.finding.rule;
}

std::optional<KnownFindings> KnownFindings::Load(const std::string& path, std::string& error) {
  constexpr platform::FileSizeBound kBound{4 * 1024 * 1024, "known findings lists"};
  const platform::BoundedRead read = platform::ReadFileWithin(path, kBound);
  if (read.status != platform::BoundedReadStatus::Read) {
    error = "cannot read the known findings " + path + (read.error.empty() ? "" : ": " + read.error);
    return std::nullopt;
  }
  KnownFindings list = Parse(read.bytes, error);
  // Parse sets `error` but does not clear it, so the caller must pass it in empty or a good list
  // is refused.
  if (!error.empty()) {
    error = path + ": " + error;
    return std::nullopt;
  }
  return list;
}

KnownFindings KnownFindings::Parse(const std::string& text, std::string& error) {
  KnownFindings list;
  std::stringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    Line parsed;
    parsed.text = line;
    std::stringstream fields(line);
    std::string field;
    int count = 0;
    while (std::getline(fields, field, '|')) {
      // Fields past the sixth are counted but not stored, which keeps the array in bounds and
      // still rejects the line.
      if (count < 6) parsed.fields[count] = Trim(field);
      ++count;
    }
    if (count != 6 || std::any_of(std::begin(parsed.fields), std::end(parsed.fields), [](auto& f) { return f.empty(); })) {
      error = "line " + std::to_string(number) + " is not \"screen | state | language | size | widget | rule\"";
      // One bad line drops the whole list, not just itself.
      return {};
    }
    list.lines_.push_back(std::move(parsed));
  }
  return list;
}

bool KnownFindings::Allows(const CaseFinding& found) {
  const std::string* values[6] = {&found.screen, &found.state, &found.language, &found.size, &found.finding.widget,
                                  &found.finding.rule};
  bool allowed = false;
  for (Line& line : lines_) {
    bool all = true;
    for (int i = 0; i < 6 && all; ++i) all = FieldMatches(line.fields[i], *values[i]);
    // The search goes on after a match, so overlapping lines are all marked and none is later
    // reported as unmatched.
    if (all) line.matched = allowed = true;
  }
  return allowed;
}

std::vector<std::string> KnownFindings::Unmatched(const std::vector<std::string>& languages,
                                                  const std::vector<WindowSize>& sizes) const {
  std::vector<std::string> unmatched;
  for (const Line& line : lines_) {
    if (line.matched) continue;
    const bool languageDrawn = std::any_of(languages.begin(), languages.end(),
                                           [&](const std::string& l) { return FieldMatches(line.fields[2], l); });
    const bool sizeDrawn = std::any_of(sizes.begin(), sizes.end(),
                                       [&](const WindowSize& s) { return FieldMatches(line.fields[3], s.Name()); });
    // A run in "en" alone does not report a line for "de", which it had no chance to match.
    if (languageDrawn && sizeDrawn) unmatched.push_back(line.text);
  }
  return unmatched;
}

}  // namespace tilefall::gallery
