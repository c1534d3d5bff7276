// JSON mapping of tiles charts.
#include <nlohmann/json.hpp>

#include "content/pt_json_data.h"
#include "core/json/json_member_reader.h"
#include "core/json/json_parse.h"

namespace tilefall {

void from_json(const nlohmann::json& j, PTAudition& audition) {
  JsonMemberReader read(j);
  read("start", audition.start);
  read("end", audition.end);
  read.Finish();
}

void from_json(const nlohmann::json& j, PTChapterData& chapter) {
  JsonMemberReader read(j);
  read("id", chapter.id);
  read("baseBeats", chapter.baseBeats);
  read("scores", chapter.scores);
  // A missing or null "instruments" leaves the optional empty, which ConvertTrackToNote's callers
  // can tell from a present but empty list.
  if (const auto it = j.find("instruments"); it != j.end() && !it->is_null()) {
    std::vector<std::string> instruments;
    read("instruments", instruments);
    chapter.instruments = std::move(instruments);
  }
  read("alternatives", chapter.alternatives);
  read("bpm", chapter.bpm);
  read.Finish();
}

// nlohmann finds these overloads by argument-dependent lookup, so they must stay in the namespace
// of the types they fill.
void from_json(const nlohmann::json& j, PTJsonData& chart) {
  JsonMemberReader read(j);
  read("baseBpm", chart.baseBpm);
  read("musics", chart.musics);
  read("audition", chart.audition);
  read.Finish();
}

bool ReadPTJsonData(std::string_view text, PTJsonData& chart, std::string& error) {
  nlohmann::json j;
  if (!ParseJsonText(text, j, error)) return false;
  try {
    // The chart is mapped into a temporary and assigned at the end, so a failed mapping leaves the
    // caller's object as it was.
    chart = j.get<PTJsonData>();
    return true;
  } catch (const JsonMappingError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    // Errors other than the mapper's own get a prefix that says what was being read.
    error = std::string("not a tiles chart: ") + e.what();
  }
  return false;
}

}  // namespace tilefall
