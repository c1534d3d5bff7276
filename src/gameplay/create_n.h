#pragma once
// Chart authoring: turns a note list (a JSON object whose "notes" hold "name",
// "midi", "time" and "duration" in seconds, and "velocity") into a chart with the
// given tempo: {"bpm": N, "notes": [{"timeMs": time*1000, "durationMs": duration*1000}]}.
#include <optional>
#include <string>
#include <string_view>

#include "core/config/packed_data_folder.h"

namespace tilefall {

class CreateN {
 public:
  // Name of the note list under "Mp3Json/" in the packed resources; also the
  // chart's name (SongCreate + "_imported.json").
  std::string SongCreate;
  int bpmSongCreate = 120;
  // Where the chart is written: the development copy of the chart resource folder.
  // Empty: that folder inside the assets folder.
  std::string outputFolder;

  // Reads the note list resource and writes the chart; logs "Tao Note Sussesfull".
  // False, with a logged error, when the source is missing or bad, or the write fails.
  bool TaoNote();

  // The chart text for a note list, or nothing with `error` set.
  static std::optional<std::string> ChartFromNoteList(std::string_view noteList, int bpm, std::string& error,
                                                      int* noteCount = nullptr);
  // Reads a note-list file and writes the chart file atomically.
  static bool WriteChart(const std::string& sourcePath, int bpm, const std::string& outPath, std::string& error,
                         int* noteCount = nullptr);
};

}  // namespace tilefall
