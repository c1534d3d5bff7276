#pragma once
// The reviewed list of findings the gallery knows of and lets pass while they are
// being mended: one line each, "screen | state | language | size | widget | rule",
// where "*" stands for any run of characters ("*" alone: any value, "Row[*]/Flag":
// every row's flag); "#" starts a comment. A finding on the list does not
// fail the run; a finding off it does, and so does a line that no longer matches
// anything the run drew (the list only shrinks).
#include <optional>
#include <string>
#include <vector>

#include "gallery/drawn_case.h"
#include "gallery/window_size.h"

namespace tilefall::gallery {

// A finding with the case it was found in.
struct CaseFinding {
  std::string screen, state, language, size;
  Finding finding;
};
// "screen | state | language | size | widget | rule", the list's own form.
std::string KnownForm(const CaseFinding& found);

class KnownFindings {
 public:
  // Reads the list; none with `error` set when the file cannot be read or a line
  // is not six fields.
  static std::optional<KnownFindings> Load(const std::string& path, std::string& error);
  static KnownFindings Parse(const std::string& text, std::string& error);

  // Whether the list lets `found` pass; marks the lines that matched it.
  bool Allows(const CaseFinding& found);
  // Lines that matched nothing though the run drew their languages and sizes.
  std::vector<std::string> Unmatched(const std::vector<std::string>& languages,
                                     const std::vector<WindowSize>& sizes) const;
  size_t size() const { return lines_.size(); }

 private:
  struct Line {
    std::string text;
    std::string fields[6];
    bool matched = false;
  };
  std::vector<Line> lines_;
};

}  // namespace tilefall::gallery
