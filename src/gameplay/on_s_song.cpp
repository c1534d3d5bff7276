/*
 * Turns JSON chart text into a shared song object. FromResource and Load differ in where the text
 * comes from; both cap its size with kChartFileBound and hand it to Parse, which checks the root,
 * then the song's numbers, then the notes. A failure at any step is logged and gives null, so a
 * caller gets a complete song with at least one note or nothing.
 */
#include "gameplay/on_s_song.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/files/file_size_limits.h"
#include "core/json/json_parse.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace tilefall {
namespace {

using nlohmann::json;

// JSON numbers become floats; magnitudes beyond float range saturate to infinity
// instead of taking the undefined narrowing path.
float ToFloat(const json& value) {
  const double d = value.get<double>();
  // A double holds the largest float exactly, so the limit itself is not rounded: 1e39 becomes
  // infinity, while 3e38 goes on to the cast.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// A numeric member into `out`; absent or null leaves it as it is. False for another type.
bool ReadNumber(const json& object, const char* key, float& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_number()) return false;
  out = ToFloat(*it);
  return true;
}

}  // namespace

std::shared_ptr<OnSSong> OnSSong::Parse(std::string_view text, const std::string& source) {
  json root;
  std::string error;
  // Just the out-of-range error is told apart here. Any other parse failure goes on to the object
  // check, which relies on root not being an object then.
  if (!ParseJsonText(text, root, error) && error == kJsonNumberOutOfRange) {
    Debug::LogError("OnSSong - chart holds a number out of range: " + source);
    return nullptr;
  }
  if (!root.is_object()) {
    Debug::LogError("OnSSong - chart is not a JSON object: " + source);
    return nullptr;
  }
  auto song = std::make_shared<OnSSong>();
  if (!ReadNumber(root, "bpm", song->bpm) || !ReadNumber(root, "duration", song->duration)) {
    Debug::LogError("OnSSong - chart has a \"bpm\" or \"duration\" that is not a number: " + source);
    return nullptr;
  }
  auto notes = root.find("notes");
  // Absent or null notes pass here and end at the empty check below, as [] does.
  if (notes != root.end() && !notes->is_null()) {
    if (!notes->is_array()) {
      Debug::LogError("OnSSong - chart \"notes\" is not an array: " + source);
      return nullptr;
    }
    song->notes.reserve(notes->size());
    for (size_t i = 0; i < notes->size(); ++i) {
      const json& element = (*notes)[i];
      Note note;
      // One bad element rejects the whole chart, but {} is accepted as a note at 0 ms lasting 0
      // ms, since ReadNumber keeps the defaults.
      if (!element.is_object() || !ReadNumber(element, "timeMs", note.timeMs) ||
          !ReadNumber(element, "durationMs", note.durationMs)) {
        Debug::LogError("OnSSong - chart note " + std::to_string(i) + " is not a note object: " + source);
        return nullptr;
      }
      song->notes.push_back(note);
    }
  }
  if (song->notes.empty()) {
    Debug::LogError("OnSSong - chart has no notes: " + source);
    return nullptr;
  }
  return song;
}

std::shared_ptr<OnSSong> OnSSong::FromResource(const std::string& name) {
  bool overBound = false;
  auto text = platform::LoadResourceWithin(name, kChartFileBound, &overBound);
  if (!text) {
    // One over the bound is logged by the read, naming the file and the bound.
    if (!overBound) Debug::LogError("OnSSong - chart resource not found: " + name);
    return nullptr;
  }
  return Parse(*text, name);
}

std::shared_ptr<OnSSong> OnSSong::Load(const std::string& path) {
  platform::BoundedRead read = platform::ReadFileWithin(path, kChartFileBound);
  if (read.status == platform::BoundedReadStatus::TooLarge) {
    Debug::LogError("OnSSong - " + read.error);
    return nullptr;
  }
  if (read.status != platform::BoundedReadStatus::Read) {
    Debug::LogError("OnSSong - chart file cannot be read: " + path);
    return nullptr;
  }
  return Parse(read.bytes, path);
}

}  // namespace tilefall
