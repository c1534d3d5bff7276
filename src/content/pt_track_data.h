#pragma once
// One chapter of a tiles chart and the reading of its score notation.
//
// A score string is split at ";" into segments and each segment at "," into
// tokens. A token is a rest (letters R S T U V W: its length), a note
// "pitches:letters" (letters I J K L M N: its length; the separator between the
// pitches sets the kind: "." chord, "^"/"&" repeated, "@" filled, "~"/"%"
// continuous), or a group "selector=member$member…" (selector with 5: a dual
// tile, with 6: notes spread from one start, anything else: ignored).
#include <cstdint>
#include <string>
#include <vector>

#include "content/pt_convert_data.h"

namespace tilefall {

// One token read: one inner list of note ids per sound slot.
struct InfoANote {
  std::vector<std::vector<int32_t>> id;
  float height = 0;  // tiles
  bool isMute = false;
  bool isContinuous = false;
  float GetHeight() const { return height; }
};

class PTTrackData {
 public:
  std::vector<std::string> instrumentType;
  std::vector<std::string> instumentContent;  // the normalised score strings
  int32_t coff = 1;                           // length factor

  // Converts the chapter from tile position `startIndex`; the position after it.
  int32_t ConvertTrackToNote(PTConvertData& convertData, int32_t startIndex, int32_t typeZorv) const;
  // Converts one token at tile position `nodeIndex`; the next position.
  float AnalyticsOneNote(PTConvertData& convertData, const std::string& text, const std::string& instrument,
                         float nodeIndex, bool isTrackView, bool isEndLine) const;
  InfoANote GetNoteInfo(const std::string& instrument, const std::string& text, int32_t coff) const;
  // Appends one inner list per "."-separated note name of `text`.
  static void ConvertToNote(std::vector<std::vector<int32_t>>& id, const std::string& text,
                            const std::string& instrument);
  // The id of one note name for an instrument; 201 (logged) when unrecognised.
  static int32_t convertStringToNoteId(const std::string& instrument, const std::string& note);

 private:
  // The notes of one plain token; true when at least one was made.
  bool ConvertPlainToken(PTConvertData& convertData, const InfoANote& info, float nodeIndex, int32_t tick,
                         bool toViewTrack, bool isEndLine) const;
};

struct PTInfoData {
  std::vector<PTTrackData> listTrack;
  PTTrackData& AddTrackData(std::vector<std::string> instrumentType, std::vector<std::string> content, int32_t coff);
};

}  // namespace tilefall
