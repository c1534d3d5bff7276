// tilefall-tools tiles-chart: a tiles chart converted as the song loader converts
// it, printed as JSON: the view track, each tile's sounds, the dual-tile pairs and
// the level's tempo.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/tiles_chart_decoder.h"
#include "core/files/file_size_limits.h"
#include "core/json/json_member_writer.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

struct TilesChartArgs {
  std::string file;
  // The 0 does not reach the decoder: --type is required and its range begins at 1.
  int32_t type = 0;
};

// A braced list made up of pairs that each start with a string becomes a JSON object, not an
// array. Keep each entry a key and a value, or the result changes its shape.
nlohmann::ordered_json NoteJson(const NoteData& n) {
  return {{"timeAppear", JsonFloat(n.timeAppear)}, {"nodeID", n.nodeID},
          {"duration", JsonFloat(n.duration)},     {"durationInTick", n.durationInTick},
          {"tickAppear", n.tickAppear},            {"volume", JsonFloat(n.volume)},
          {"duetNode", n.duetNode},                {"indexId", n.indexId},
          {"isEndLine", n.isEndLine}};
}

// Keeps the order of the list, on which the "view" indexes printed by RunTilesChart depend. Each
// pointer is dereferenced, so the list must hold no null note.
nlohmann::ordered_json NotesJson(const NoteList& notes) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& n : notes) list.push_back(NoteJson(*n));
  return list;
}

int RunTilesChart(const TilesChartArgs& args) {
  std::string error;
  const auto text = ReadInputFile(args.file, kTilesChartFileBound, error);
  if (!text) return Fail("tiles-chart", error);
  // The chart stands alone here, so the decoder gets a blank song model and the decoding type
  // comes from the command line.
  const auto level = TilesChartDecoder::Decode(std::make_shared<SongDataModel>(), *text, args.type, args.file, error);
  if (!level) return Fail("tiles-chart", args.file + " is not a tiles chart: " + error);

  nlohmann::ordered_json out;
  out["trackView"] = NotesJson(level->noteData);
  auto sounds = nlohmann::ordered_json::array();
  // The sounds are looked up by the tile's note itself, which JSON cannot use as a key, so an
  // entry names the tile by its index in "trackView". Tiles without an entry are skipped: if tile
  // 1 of three has none, the "view" values are 0 and 2.
  for (size_t i = 0; i < level->noteData.size(); ++i) {
    const auto it = level->dicNotePlay->find(level->noteData[i]);
    if (it == level->dicNotePlay->end()) continue;
    sounds.push_back({{"view", i}, {"sounds", NotesJson(it->second)}});
  }
  out["dicNotePlay"] = std::move(sounds);
  // Keyed by tick, written as text. Each side of a pair is a list of notes, so "note1" and "note2"
  // are arrays.
  auto duets = nlohmann::ordered_json::object();
  for (const auto& [tick, pair] : *level->dicDuetNote)
    duets[std::to_string(tick)] = {{"note1", NotesJson(pair->note1)}, {"note2", NotesJson(pair->note2)}};
  out["dicDuetNote"] = std::move(duets);
  out["level"] = {{"BPM", JsonFloat(level->BPM)},
                  {"tickPerQuarterNote", level->tickPerQuarterNote},
                  {"denominator", level->denominator}};
  PrintJson(out);
  return 0;
}

CommandRun DefineTilesChart(CLI::App& command) {
  auto args = std::make_shared<TilesChartArgs>();
  command.add_option("FILE", args->file, "The tiles chart (JSON)")->type_name("")->required();
  // The upper limit only bounds the input; the decoder may still refuse a type within it, and that
  // is reported as a failed decode.
  command.add_option("--type", args->type, "The song's decoding type (its isZuzevUveza, 1 or more)")
      ->type_name("N")
      ->required()
      ->check(CLI::Range(1, 1000000));
  return [args] { return RunTilesChart(*args); };
}

const ToolCommandRegistration kTilesChart{
    {"tiles-chart", "Convert a tiles chart as the song loader does and print its tiles and sounds", DefineTilesChart}};

}  // namespace
}  // namespace tilefall::tools
