#include "platform/midi/midi_file_reader.h"

// glib first: libsmf's header uses its types without including it.
#include <glib.h>
#include <smf.h>

#include <cstdlib>
#include <memory>

#include "platform/midi/midi_byte_check.h"

namespace tilefall::platform {
namespace {

constexpr const char* kLibsmfLogDomain = "libsmf";

// Collects libsmf's log lines while it lives (they would go to stderr, one per
// problem): only the first becomes part of an error text.
class LibsmfLogCollector {
 public:
  LibsmfLogCollector() {
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
    handler_ = g_log_set_handler(kLibsmfLogDomain, levels, &LibsmfLogCollector::Collect, this);
  }
  ~LibsmfLogCollector() { g_log_remove_handler(kLibsmfLogDomain, handler_); }
  LibsmfLogCollector(const LibsmfLogCollector&) = delete;
  LibsmfLogCollector& operator=(const LibsmfLogCollector&) = delete;

  const std::string& first() const { return first_; }

 private:
  static void Collect(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    auto* collector = static_cast<LibsmfLogCollector*>(self);
    if (collector->first_.empty() && message) collector->first_ = message;
  }
  guint handler_ = 0;
  std::string first_;
};

// libsmf deletes a track's events one at a time, each time searching its list and
// renumbering the events after it: quadratic in a track's events (about 100 ms for
// a song of 10,000 notes). The events are plain allocations in the structs the
// header exposes, so they are freed here at once, and libsmf frees the rest.
struct SmfDeleter {
  void operator()(smf_t* smf) const {
    for (int t = 1; t <= smf->number_of_tracks; ++t) {
      smf_track_t* track = smf_get_track_by_number(smf, t);
      if (!track || !track->events_array) continue;
      for (guint e = 0; e < track->events_array->len; ++e) {
        auto* event = static_cast<smf_event_t*>(g_ptr_array_index(track->events_array, e));
        free(event->midi_buffer);
        free(event);
      }
      g_ptr_array_set_size(track->events_array, 0);
      track->number_of_events = 0;
      track->next_event_number = -1;
    }
    smf_delete(smf);
  }
};

// The event as the game reads it; false for events it does not use.
bool ToMidiEvent(const smf_event_t& source, MidiEvent& event) {
  const unsigned char* buffer = source.midi_buffer;
  const int length = source.midi_buffer_length;
  if (!buffer || length < 1) return false;
  event.tick = source.time_pulses;
  const uint8_t status = buffer[0];
  const uint8_t kind = status & 0xF0;
  if ((kind == 0x80 || kind == 0x90) && length >= 3) {
    event.channel = status & 0x0F;
    event.note = buffer[1] & 0x7F;
    event.velocity = buffer[2] & 0x7F;
    event.type = (kind == 0x90 && event.velocity > 0) ? MidiEventType::NoteOn : MidiEventType::NoteOff;
    return true;
  }
  if (status != 0xFF || length < 3) return false;
  switch (buffer[1]) {
    case 0x51: event.type = MidiEventType::Tempo; break;
    case 0x58: event.type = MidiEventType::TimeSignature; break;
    case 0x03: event.type = MidiEventType::TrackName; break;
    default: return false;
  }
  // The payload follows the type and a variable-length count.
  int pos = 2;
  while (pos < length && (buffer[pos] & 0x80)) ++pos;
  ++pos;
  if (pos > length) return false;
  event.metaData.assign(buffer + pos, buffer + length);
  return true;
}

}  // namespace

std::optional<MidiFile> MidiFileReader::Read(const uint8_t* data, size_t size, std::string& error) {
  auto checked = CheckMidiBytes(data, size, error);
  if (!checked) return std::nullopt;

  LibsmfLogCollector log;
  std::unique_ptr<smf_t, SmfDeleter> smf(
      smf_load_from_memory(checked->bytes.data(), static_cast<int>(checked->bytes.size())));
  if (!smf) {
    error = log.first().empty() ? "libsmf could not read the MIDI file" : "libsmf could not read the MIDI file: " + log.first();
    return std::nullopt;
  }

  MidiFile file;
  file.format = smf->format;
  file.ticksPerQuarterNote = smf->ppqn;
  file.tracks.resize(static_cast<size_t>(smf->number_of_tracks));
  for (int t = 1; t <= smf->number_of_tracks; ++t) {
    const smf_track_t* track = smf_get_track_by_number(smf.get(), t);
    if (!track) continue;
    auto& events = file.tracks[static_cast<size_t>(t - 1)].events;
    events.reserve(static_cast<size_t>(track->number_of_events));
    for (int e = 1; e <= track->number_of_events; ++e) {
      const smf_event_t* source = smf_track_get_event_by_number(track, e);
      MidiEvent event;
      if (source && ToMidiEvent(*source, event)) events.push_back(std::move(event));
    }
  }
  return file;
}

}  // namespace tilefall::platform
