/*
 * Reads the compact score notation and turns its tokens into timed notes. ConvertTrackToNote walks
 * scores, segments and tokens, carrying a tile position that AnalyticsOneNote moves on.
 * GetNoteInfo decodes a token into sound slots and a length, and ConvertPlainToken or the
 * dual-tile branch writes the notes into the shared PTConvertData. The first score has to be
 * converted first, since it fills the view track under which later sounds are filed by tick. Names
 * that cannot be read are logged and become id 201 instead of stopping the conversion.
 */
#include "content/pt_track_data.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/debug.h"

namespace tilefall {

namespace {

// --- Notation ---

std::vector<std::string> Split(const std::string& text, const std::string& separators) {
  // Each character of `separators` splits on its own, and empty parts are dropped: "a,,b" at ","
  // gives "a" and "b".
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (separators.find(c) != std::string::npos) {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before the next part is
      // gathered.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Length in tiles of a rest token (before the chapter's factor); nullopt when none of its letters.
std::optional<float> RestValue(const std::string& t) {
  // The first match wins, so combinations stand before the letters they contain: "ST" gives 6
  // here, where testing "S" first would give 4. The whole token is searched, which works because
  // note names use none of these letters.
  if (Has(t, "R")) return 8.0f;
  if (Has(t, "UTS") || Has(t, "STU")) return 7.0f;
  if (Has(t, "ST") || Has(t, "TS")) return 6.0f;
  if (Has(t, "SU") || Has(t, "US")) return 5.0f;
  if (Has(t, "SV")) return 4.5f;
  if (Has(t, "S")) return 4.0f;
  if (Has(t, "TUV")) return 3.5f;
  if (Has(t, "UT") || Has(t, "TU")) return 3.0f;
  if (Has(t, "TV")) return 2.5f;
  if (Has(t, "T")) return 2.0f;
  if (Has(t, "UV")) return 1.5f;
  if (Has(t, "U")) return 1.0f;
  if (Has(t, "V")) return 0.5f;
  if (Has(t, "W")) return 0.25f;
  return std::nullopt;
}

// Length in tiles of a note token (before the chapter's factor).
float NoteValue(const std::string& t) {
  // Same first-match order as for rests, with the parts adding up: "JKL" is 4 + 2 + 1 = 7. A token
  // with no length letter gets 0, which AnalyticsOneNote later turns into a step of one tile.
  if (Has(t, "I") || Has(t, "JJ")) return 8;
  if (Has(t, "JKL") || Has(t, "LKJ")) return 7;
  if (Has(t, "JK") || Has(t, "KJ")) return 6;
  if (Has(t, "JL") || Has(t, "LJ")) return 5;
  if (Has(t, "JM")) return 4.5f;
  if (Has(t, "J")) return 4;
  if (Has(t, "KLM")) return 3.5f;
  if (Has(t, "KL") || Has(t, "LK")) return 3;
  if (Has(t, "KM")) return 2.5f;
  if (Has(t, "K")) return 2;
  if (Has(t, "LM")) return 1.5f;
  if (Has(t, "L")) return 1;
  if (Has(t, "M")) return 0.5f;
  if (Has(t, "N")) return 0.25f;
  return 0;
}

// The pitch of a note name: optional "#", a letter, an octave ("c" 48, "c1" 60,
// "A-1" 45); nullopt when the name has another form.
std::optional<int32_t> Pitch(const std::string& name) {
  size_t i = 0;
  int32_t sharp = 0;
  if (i < name.size() && name[i] == '#') {
    sharp = 1;
    ++i;
  }
  if (i >= name.size()) return std::nullopt;
  static const std::map<char, int32_t> kSemitones = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                                     {'g', 7}, {'a', 9}, {'b', 11}};
  const char letter = name[i++];
  const bool lower = letter >= 'a' && letter <= 'z';
  // Capitals are folded to small letters for the lookup; a character that is no letter misses the
  // table and ends in nullopt.
  const auto semitone = kSemitones.find(static_cast<char>(lower ? letter : letter - 'A' + 'a'));
  if (semitone == kSemitones.end()) return std::nullopt;
  int32_t octave = 0;
  const std::string rest = name.substr(i);
  if (lower) {
    // A small letter may stand alone or carry an octave from 1 to 5, while a capital needs one
    // from -1 to -3, so "C" alone is refused.
    if (rest.empty()) octave = 0;
    else if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '5') octave = rest[0] - '0';
    else return std::nullopt;
  } else {
    if (rest.size() == 2 && rest[0] == '-' && rest[1] >= '1' && rest[1] <= '3') octave = -(rest[1] - '0');
    else return std::nullopt;
  }
  // "#c1" gives 48 + 12 + 0 + 1 = 61, and "A-3" gives 48 - 36 + 9 = 21.
  return 48 + 12 * octave + semitone->second + sharp;
}

// A note at one tile position (volume 1).
NoteRef MakeNote(float timeAppear, int32_t id, float duration, int32_t tick) {
  // durationInTick is the duration in thousandths, so 0.5 s gives 500; it is not on the
  // 480-per-tile scale of the tick. The tick also serves as the indexId.
  return std::make_shared<NoteData>(timeAppear, id, duration, static_cast<int32_t>(duration * 1000), tick, tick,
                                    1.0f);
}

}  // namespace

// --- Note names ---

int32_t PTTrackData::convertStringToNoteId(const std::string& instrument, const std::string& note) {
  const auto pitch = Pitch(note);
  // "bass2" has to be tested before "bass", which it contains. The added thousands keep the
  // instruments apart: "c1" is 60 by default, 1060 for bass and 2060 for bass2.
  if (Has(instrument, "bass2")) {
    if (pitch && *pitch >= 35 && *pitch <= 75) return 2000 + *pitch;
    Debug::LogError("Super Error Bass2:" + note);
    return kUnknownNoteId;
  }
  if (Has(instrument, "bass")) {
    if (pitch && *pitch >= 40 && *pitch <= 75) return 1000 + *pitch;
    Debug::LogError("Super Error Bass1:" + note);
    return kUnknownNoteId;
  }
  if (Has(instrument, "drum")) {  // also "try_drum"
    // Drums are looked up by their exact name, not by the pitch worked out above. Their ids all
    // lie above 3000, the bound ConvertPlainToken tests to lengthen such sounds.
    static const std::map<std::string, int32_t> kDrums = {
        {"E-2", 3028}, {"F-2", 3029}, {"B-2", 3035}, {"C-1", 3036}, {"#C-1", 3037}, {"D-1", 3038}, {"F-1", 3041},
        {"G-1", 3043}, {"#G-1", 3044}, {"A-1", 3045}, {"a", 3057},  {"b", 3059},    {"c1", 3060},  {"#c1", 3061},
        {"d1", 3062},  {"#d1", 3063}, {"e1", 3064},  {"f", 3065},   {"g", 3067},    {"#a1", 3070}};
    if (const auto it = kDrums.find(note); it != kDrums.end()) return it->second;
    Debug::LogError("Super Error Note Drum:" + note);
    return kUnknownNoteId;
  }
  if (pitch && *pitch >= 12 && *pitch <= 108) return *pitch;
  Debug::LogError("Super Error Note:" + note);
  return kUnknownNoteId;
}

void PTTrackData::ConvertToNote(std::vector<std::vector<int32_t>>& id, const std::string& text,
                                const std::string& instrument) {
  // A chord becomes one slot per pitch: "c1.e1" gives {60} and {64}. ConvertPlainToken puts just
  // slot 0 on the view track, so the chord is one tile with a second sound.
  for (const auto& name : Split(text, ".")) id.push_back({convertStringToNoteId(instrument, name)});
}

// --- Tokens ---

InfoANote PTTrackData::GetNoteInfo(const std::string& instrument, const std::string& text, int32_t coff) const {
  InfoANote info;
  // Rests are tested before the colon, so a token holding any rest letter is a rest whatever else
  // it contains. Its single slot still yields a note of id 200, which keeps the rest's place on
  // the view track.
  if (const auto rest = RestValue(text)) {
    info.height = *rest * static_cast<float>(coff);
    info.id.push_back({kRestNoteId});
    info.isMute = true;
    return info;
  }
  const auto colon = text.find(':');
  // A note needs exactly one colon with text on both sides. Otherwise the result has no slots, so
  // no note is made and the position moves on by one tile.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() ||
      text.find(':', colon + 1) != std::string::npos) {
    Debug::LogError("Error:" + text);
    return info;
  }
  const float c = NoteValue(text);
  info.height = c * static_cast<float>(coff);
  const std::string pitches = text.substr(0, colon);
  // One slot per name; a name of several "."-joined pitches sounds them together.
  auto slotOf = [&](const std::string& name) {
    std::vector<int32_t> slot;
    for (const auto& part : Split(name, ".")) slot.push_back(convertStringToNoteId(instrument, part));
    return slot;
  };
  if (Has(pitches, "^") || Has(pitches, "&")) {
    const auto names = Split(pitches, "^&");
    // The repeat count comes from the length before the factor: "c1^e1:K" has length 2, so the
    // pair is laid down 3 times and a rest closes it, 7 slots in all.
    const int repeats = static_cast<int>(c) + 1;
    for (int r = 0; r < repeats; ++r)
      for (const auto& name : names) info.id.push_back(slotOf(name));
    info.id.push_back({kRestNoteId});
    info.isContinuous = true;
  } else if (Has(pitches, "@")) {
    const auto names = Split(pitches, "@");
    // The slot count is the scaled length cut to a whole number. "c1@e1:J" with factor 1 gives 4
    // slots, two pitches and two rests; when there are at least as many names as slots, they all
    // stay and no rest is added.
    const int d = static_cast<int>(c * static_cast<float>(coff));
    if (static_cast<int>(names.size()) < d) {
      for (int s = 0; s < d; ++s)
        info.id.push_back(s < static_cast<int>(names.size()) ? slotOf(names[s]) : std::vector<int32_t>{kRestNoteId});
    } else {
      for (const auto& name : names) info.id.push_back(slotOf(name));
    }
    info.isContinuous = true;
  } else if (Has(pitches, "~") || Has(pitches, "%")) {
    // The names are played once, with a closing rest that takes an equal share: "c1~e1:L" makes 3
    // slots, each a third of the tile.
    for (const auto& name : Split(pitches, "~%")) info.id.push_back(slotOf(name));
    info.id.push_back({kRestNoteId});
    info.isContinuous = true;
  } else {
    ConvertToNote(info.id, pitches, instrument);
  }
  return info;
}

bool PTTrackData::ConvertPlainToken(PTConvertData& convertData, const InfoANote& info, float nodeIndex, int32_t tick,
                                    bool toViewTrack, bool isEndLine) const {
  // Every id of every slot makes a note that starts with the token. Plain sounds are filed under a
  // tile from that note, whereas a continuous token files a second, shifted copy and leaves the
  // first in trackPlay.
  const float timeAppear = convertData.timePerTiles * nodeIndex;
  const float height = info.height;
  const size_t slots = info.id.size();
  bool made = false;
  for (size_t s = 0; s < slots; ++s) {
    for (int32_t id : info.id[s]) {
      NoteRef note = MakeNote(timeAppear, id, height * 0.5f, tick);
      made = true;
      if (s == 0 && toViewTrack) {
        note->isEndLine = isEndLine;
        convertData.trackView.push_back(note);
        // A continuous tile is not added to its own list, because its slot 0 comes back in the
        // spread below with the same tick and would otherwise be heard twice.
        if (!info.isContinuous) convertData.AddNote(note, note);
      } else if (!info.isContinuous) {
        if (id > 3000) {
          note->duration *= 2.5f;
          note->durationInTick = static_cast<int32_t>(note->durationInTick * 2.5f);
        }
        // Filed by tick, so the tile must already be on the view track; slot 0 of the first score
        // has put it there.
        convertData.AddSubForViewNote(note);
      }
      convertData.trackPlay.push_back(note);
      if (info.isContinuous) {
        // The slots' sounds spread evenly over the tile.
        const float share = static_cast<float>(s) / static_cast<float>(slots);
        // For height 2, four slots and tick 480, slot 1 has share 0.25: it starts 0.25 s after the
        // token, lasts 0.25 s and has tick 480 + 240 = 720.
        const float duration = 0.5f * height / static_cast<float>(slots);
        auto spread = MakeNote(timeAppear + height * 0.5f * share, id, duration,
                               static_cast<int32_t>(height * share * PTConvertData::kTicksPerTile +
                                                    static_cast<float>(tick)));
        // The spread note keeps the token's own start tick here, as its tickAppear has moved on.
        spread->indexId = tick;
        convertData.AddSubForViewNote(spread);
      }
    }
  }
  return made;
}

float PTTrackData::AnalyticsOneNote(PTConvertData& convertData, const std::string& text,
                                    const std::string& instrument, float nodeIndex, bool isTrackView,
                                    bool isEndLine) const {
  float next = nodeIndex;
  // A group has exactly one "=" with text on both sides; anything else is read as a plain token.
  const auto equals = text.find('=');
  const bool isGroup = equals != std::string::npos && text.find('=', equals + 1) == std::string::npos &&
                       equals > 0 && equals + 1 < text.size();
  if (!isGroup) {
    const InfoANote info = GetNoteInfo(instrument, text, coff);
    const int32_t tick = static_cast<int32_t>(nodeIndex) * PTConvertData::kTicksPerTile;
    if (ConvertPlainToken(convertData, info, nodeIndex, tick, isTrackView, isEndLine)) next += info.GetHeight();
  } else {
    const std::string selector = text.substr(0, equals);
    const auto members = Split(text.substr(equals + 1), "$");
    const int32_t tick = static_cast<int32_t>(nodeIndex * PTConvertData::kTicksPerTile);
    const float timeAppear = convertData.timePerTiles * nodeIndex;
    // The selector is searched for the digit, so one holding both 5 and 6 is a dual tile. With
    // neither, no note is made and the last step below moves on one tile.
    if (Has(selector, "5")) {
      // A dual tile: one head per member on the view track, the later members'
      // sounds delayed and heard from the first head.
      NoteRef firstHead;
      std::vector<NoteRef> heads;
      float lastViewHeight = -1;
      for (size_t m = 0; m < members.size(); ++m) {
        const InfoANote info = GetNoteInfo(instrument, members[m], coff);
        const float height = info.GetHeight();
        NoteRef head;
        for (size_t s = 0; s < info.id.size(); ++s) {
          if (info.id[s].empty()) continue;
          // Just the first pitch of a slot is used. A "." chord loses nothing by this, since
          // ConvertToNote gave each of its pitches a slot.
          const int32_t id = info.id[s][0];
          // A member shorter than 0.51 tiles sounds as long as a full tile, 0.5 s.
          NoteRef sound = MakeNote(timeAppear, id, 0.5f * (height < 0.51f ? 1.0f : height), tick);
          convertData.trackPlay.push_back(sound);
          if (s == 0 && isTrackView) {
            head = MakeNote(timeAppear, id, 0.5f * std::max(height, 1.0f), tick);
            head->nodeID = kDualHeadNoteId;
            head->duetNode = 1;
            head->isEndLine = isEndLine;
            convertData.trackView.push_back(head);
            heads.push_back(head);
            lastViewHeight = height;
            if (m == 0) firstHead = head;
          }
          // Without a first head, as on scores other than the first, the sounds stay in trackPlay
          // and enter no list.
          if (!firstHead) continue;
          if (m == 0) {
            convertData.AddNote(firstHead, sound);
          } else {
            // The delay grows with the member's place: with height 1 the second member sounds 0.5
            // s after the first, the third 1 s after.
            sound->timeAppear += height * static_cast<float>(m) * 0.5f;
            convertData.AddNote(firstHead, sound);
          }
        }
        // A later head gets itself as its sound, because its member's sounds went to the first
        // head.
        if (head && m > 0) convertData.AddNote(head, head);
      }
      // Lists are stored once complete: the first head's list gains the later members' sounds.
      for (size_t m = 0; m < heads.size(); ++m)
        convertData.AddNoteDuetCache(tick, static_cast<int32_t>(m), (*convertData.dicNotePlay)[heads[m]]);
      // The last head made sets the step, with one tile as the least: a height of 0.5 still moves
      // on by 1.
      next += isTrackView && lastViewHeight >= 0 ? std::max(lastViewHeight, 1.0f) : 1.0f;
    } else if (Has(selector, "6")) {
      // Notes spread from one start; only the group's very first slot is a tile.
      float viewHeight = -1;
      bool viewTaken = false;
      for (const auto& member : members) {
        Debug::Log("loai thu 6:" + member);
        const InfoANote info = GetNoteInfo(instrument, member, coff);
        // Once a member has given the tile, the later ones are filed under it by tick as sounds.
        const bool toView = isTrackView && !viewTaken && !info.id.empty();
        if (ConvertPlainToken(convertData, info, nodeIndex, tick, toView, isEndLine) && toView) {
          viewTaken = true;
          viewHeight = info.GetHeight();
        }
      }
      // The step is the height of the member that became the tile, even when another member is
      // longer.
      next += isTrackView && viewHeight >= 0 ? viewHeight : 1.0f;
    }
  }
  // The position must grow with each token, so one that made nothing or has no length takes a full
  // tile.
  if (next == nodeIndex) next += 1;
  return next;
}

// --- Chapters ---

int32_t PTTrackData::ConvertTrackToNote(PTConvertData& convertData, int32_t startIndex, int32_t typeZorv) const {
  // Start of each segment by its number, rounded up, as set by the first score that reaches it. If
  // segment 1 is recorded at 8 and a later score arrives at 6, that score jumps to 8; with
  // typeZorv 3 or 4 it carries on from its own position, rounded up.
  std::map<size_t, float> segmentStart;
  int32_t end = startIndex;
  for (size_t i = 0; i < instumentContent.size(); ++i) {
    const std::string& instrument = i < instrumentType.size() ? instrumentType[i] : std::string("piano");
    float b = static_cast<float>(startIndex);
    const auto segments = Split(instumentContent[i], ";");
    for (size_t k = 0; k < segments.size(); ++k) {
      if (const auto it = segmentStart.find(k); it == segmentStart.end()) {
        segmentStart[k] = std::ceil(b);
      } else {
        b = (typeZorv == 3 || typeZorv == 4) ? std::ceil(b) : it->second;
      }
      const auto tokens = Split(segments[k], ",");
      for (size_t t = 0; t < tokens.size(); ++t) {
        const bool endLine = t == 0 || t + 1 == tokens.size();
        b = AnalyticsOneNote(convertData, tokens[t], instrument, b, i == 0, endLine);
      }
      // The first score alone decides where the chapter ends. Rounding up, 7.5 to 8, lets the next
      // chapter begin on a whole tile.
      if (i == 0) end = static_cast<int32_t>(std::ceil(b));
    }
  }
  return end;
}

PTTrackData& PTInfoData::AddTrackData(std::vector<std::string> instrumentType, std::vector<std::string> content,
                                      int32_t coff) {
  // The reference returned points into listTrack, so a later AddTrackData may invalidate it when
  // the vector grows.
  PTTrackData& track = listTrack.emplace_back();
  track.instrumentType = std::move(instrumentType);
  track.instumentContent = std::move(content);
  track.coff = coff;
  return track;
}

}  // namespace tilefall
