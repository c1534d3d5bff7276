#pragma once
// Tells a chart from the other content files an author may hand a chart command
// by mistake: a note list, a tiles chart, a table.
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/on_s_song.h"

namespace tilefall::tools {

// What the text is when it is plainly not a chart ("a note list", "a tiles chart",
// "a table (comma-separated rows)", ...), with what to do about it; nothing when
// it may be one, for the chart reader to judge.
std::optional<std::string> DescribeNonChart(std::string_view text);

// Why a chart that reads cannot be played, or nothing: a tempo that is not above
// 0, or a note that starts or lasts outside the span of any song (0 to 24 hours).
std::optional<std::string> UnplayableChart(const OnSSong& song);

}  // namespace tilefall::tools
