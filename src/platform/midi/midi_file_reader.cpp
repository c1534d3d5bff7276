#include "platform/midi/midi_file_reader.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/midi/midi_byte_check.h"

namespace tilefall::platform {
namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;

// "<name> holds 5000000 bytes, more than the 4 MiB (4194304 bytes) a MIDI file may hold";
// without a size when the bytes stopped being read at the bound.
std::string TooLarge(const std::string& name, std::optional<uintmax_t> size) {
  return name + " holds " + (size ? std::to_string(*size) + " bytes, more" : std::string("more")) + " than the " +
         std::to_string(MidiFileReader::kMaxFileBytes >> 20) + " MiB (" + std::to_string(MidiFileReader::kMaxFileBytes) +
         " bytes) a MIDI file may hold";
}

// Keeps the events the game uses: notes, tempo, time signature and track name.
class MidiFileBuilder final : public MidiEventSink {
 public:
  MidiFile& file() { return file_; }

  void OnHeader(const MidiHeader& header) override {
    file_.format = header.format;
    file_.ticksPerQuarterNote = header.ticksPerQuarterNote;
    file_.tracks.reserve(static_cast<size_t>(header.tracks));
  }
  void OnTrack(int32_t) override { track_ = &file_.tracks.emplace_back(); }

  void OnChannelEvent(int32_t tick, uint8_t status, const uint8_t* data) override {
    const uint8_t kind = status & 0xF0;
    if (kind != kNoteOff && kind != kNoteOn) return;
    MidiEvent& event = track_->events.emplace_back();
    event.tick = tick;
    event.channel = status & 0x0F;
    event.note = data[0];
    event.velocity = data[1];
    event.type = (kind == kNoteOn && event.velocity > 0) ? MidiEventType::NoteOn : MidiEventType::NoteOff;
  }

  void OnMetaEvent(int32_t tick, uint8_t type, const uint8_t* payload, size_t length) override {
    MidiEventType kind;
    switch (type) {
      case kMetaTempo: kind = MidiEventType::Tempo; break;
      case kMetaTimeSignature: kind = MidiEventType::TimeSignature; break;
      case kMetaTrackName: kind = MidiEventType::TrackName; break;
      default: return;
    }
    MidiEvent& event = track_->events.emplace_back();
    event.tick = tick;
    event.type = kind;
    event.metaData.assign(payload, payload + length);
  }

 private:
  MidiFile file_;
  MidiTrack* track_ = nullptr;  // the one being read; the walk starts each before its events
};

}  // namespace

std::optional<MidiFile> MidiFileReader::Read(const uint8_t* data, size_t size, std::string& error) {
  if (size > kMaxFileBytes) {
    error = TooLarge("the MIDI file", size);
    return std::nullopt;
  }
  MidiFileBuilder builder;
  if (!CheckMidiBytes(data, size, builder, error)) return std::nullopt;
  return std::move(builder.file());
}

std::optional<std::vector<uint8_t>> MidiFileReader::LoadBytes(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || std::filesystem::is_directory(status)) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  if (std::filesystem::is_regular_file(status)) {
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
      error = TooLarge(path, size);
      return std::nullopt;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // Read in pieces and stop past the bound: a pipe, or a file that grew since its
  // size was asked, is held to it too.
  std::vector<uint8_t> bytes;
  std::vector<char> piece(size_t{1} << 16);
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    bytes.insert(bytes.end(), piece.data(), piece.data() + in.gcount());
    if (bytes.size() > kMaxFileBytes) {
      error = TooLarge(path, std::nullopt);
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

}  // namespace tilefall::platform
