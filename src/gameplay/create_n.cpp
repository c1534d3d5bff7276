/*
 * Turns a JSON note list, with times in seconds, into a chart holding the tempo and the notes in
 * milliseconds, and writes it to disk. ChartFromNoteList converts text to text; WriteChart feeds
 * it from a path, TaoNote from a text resource named by SongCreate. Both write only after the
 * whole list has converted, so a bad note leaves an existing chart as it was. Failures travel as
 * text in `error`, which TaoNote logs.
 */
#include "gameplay/create_n.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/files/atomic_file.h"
#include "core/json/json_parse.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace tilefall {
namespace {

using nlohmann::json;

// Seconds to milliseconds, kept as the float the chart reader will read back.
bool ToMs(const json& note, const char* key, float& out) {
  auto it = note.find(key);
  if (it == note.end() || !it->is_number()) return false;
  const double ms = it->get<double>() * 1000.0;
  // Checked before the cast, since a double beyond float's range has no defined float value: 1.5 s
  // gives 1500, while 1e36 s gives 1e39 and is refused.
  if (!std::isfinite(ms) || std::fabs(ms) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(ms);
  return true;
}

// A chart name becomes a file name: no folders, nothing that climbs out.
bool IsPlainName(const std::string& name) {
  // Only the whole names "." and ".." mean folders, so dots inside a name such as "a..b" pass.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::optional<std::string> CreateN::ChartFromNoteList(std::string_view noteList, int bpm, std::string& error,
                                                      int* noteCount) {
  if (bpm <= 0) {
    error = "the tempo must be a positive number of beats per minute";
    return std::nullopt;
  }
  json root;
  std::string parseError;
  // Only a number out of range is reported here; after another parse failure the object check
  // below judges whatever root holds.
  if (!ParseJsonText(noteList, root, parseError) && parseError == kJsonNumberOutOfRange) {
    error = "the note list holds a number out of range";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "the note list is not a JSON object";
    return std::nullopt;
  }
  auto notes = root.find("notes");
  if (notes == root.end() || !notes->is_array()) {
    error = "the note list has no \"notes\" array";
    return std::nullopt;
  }
  if (notes->empty()) {
    error = "the note list has no notes";
    return std::nullopt;
  }
  json chartNotes = json::array();
  for (size_t i = 0; i < notes->size(); ++i) {
    const json& note = (*notes)[i];
    float timeMs = 0, durationMs = 0;
    // One bad note refuses the whole list; the index in the message counts from 0.
    if (!note.is_object() || !ToMs(note, "time", timeMs) || !ToMs(note, "duration", durationMs)) {
      error = "note " + std::to_string(i) + " has no numeric \"time\" and \"duration\"";
      return std::nullopt;
    }
    chartNotes.push_back(json{{"timeMs", timeMs}, {"durationMs", durationMs}});
  }
  // Set only on success, and before the next line moves chartNotes away.
  if (noteCount) *noteCount = static_cast<int>(chartNotes.size());
  json chart{{"bpm", bpm}, {"notes", std::move(chartNotes)}};
  return chart.dump();
}

bool CreateN::WriteChart(const std::string& sourcePath, int bpm, const std::string& outPath, std::string& error,
                         int* noteCount) {
  auto text = platform::ReadWholeFile(sourcePath);
  if (!text) {
    error = "cannot read the note list " + sourcePath;
    return false;
  }
  auto chart = ChartFromNoteList(*text, bpm, error, noteCount);
  if (!chart) {
    error = sourcePath + ": " + error;
    return false;
  }
  return AtomicFile::Write(outPath, *chart + "\n", error, AtomicFile::kShared);
}

bool CreateN::TaoNote() {
  // Checked first because the name goes into both the resource path and the output file's name.
  if (!IsPlainName(SongCreate)) {
    Debug::LogError("CreateN - not a chart name: \"" + SongCreate + "\"");
    return false;
  }
  const std::string source = "Mp3Json/" + SongCreate;
  auto text = platform::Resources::LoadText(source);
  if (!text) {
    Debug::LogError("CreateN - note list resource not found: " + source);
    return false;
  }
  std::string error;
  auto chart = ChartFromNoteList(*text, bpmSongCreate, error);
  if (!chart) {
    Debug::LogError("CreateN - " + source + ": " + error);
    return false;
  }
  namespace fs = std::filesystem;
  const fs::path folder =
      outputFolder.empty() ? fs::path(platform::Application::assetsPath()) / kChartResourceFolder : fs::path(outputFolder);
  // The error_code overload does not throw on failure; the outcome is left to the write below,
  // whose error is logged.
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string out = (folder / (SongCreate + "_imported.json")).string();
  if (!AtomicFile::Write(out, *chart + "\n", error, AtomicFile::kShared)) {
    Debug::LogError("CreateN - " + error);
    return false;
  }
  Debug::Log("Tao Note Sussesfull");
  return true;
}

}  // namespace tilefall
