// Both executables run as a user runs them: each argument list ends with the
// exit code it should and its message on the stream it belongs to. 0: done (help
// and version on standard output); 1: the work failed, one line on standard error;
// 2: a wrong command line, the reason and the usage line on standard error.
#include <gtest/gtest.h>

#include "core/config/packed_data_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/program_runner.h"
#include "support/case_names.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using testing::EnvironmentChanges;

// Runs the two built programs as child processes, one per table entry, and compares exit code and
// output with what the entry expects. Before a group of cases starts, a temporary folder is filled
// with fixture files. The test body then swaps the placeholders in arguments, environment values
// and expected message for real paths, starts the program and checks the captured streams. The two
// tables at the end, one per program, feed the same body, so a new case is normally just a new
// entry, plus a fixture if it needs one.
enum class Program { Game, Tools };
// Picks which captured text is searched for the message. It does not follow from the exit code: a
// headless session that ends with 0 still reports "Tilefall stopped after 3 frames" on standard
// error.
enum class Stream { Out, Err };

// One row of the tables below. The rows are filled by position, so the order of the fields
// matters, and a field added anywhere but at the end shifts the values of each row.
struct CommandCase {
  const char* name;
  Program program;
  std::vector<std::string> args;  // "{dir}" stands for a folder of fixtures, "{assets}" for the packed content
  int exitCode;
  Stream stream;  // where `message` appears
  // A fragment, not the whole output: it is found anywhere in the stream. Placeholders are
  // expanded here too, since the programs print real paths. An empty message would match any
  // output and so check nothing.
  std::string message;
  // Stays last and has a default, so that rows which need no special environment can leave it out.
  // A value of nullopt holds no text and is handed on as it is.
  EnvironmentChanges environment = {};
};

// Small content files of each kind an author may hand the tools.
void WriteFixtures(const fs::path& dir) {
  // Packed content whose deployment settings do not read.
  const fs::path broken = dir / "broken_assets";
  // Makes broken_assets and its settings folder in one call. The folders have to exist before the
  // files are written, because an ofstream does not create them and fails without throwing.
  fs::create_directories(broken / "settings");
  // An assets folder without a catalogue is expected to fail with "holds no packed data". A table
  // with just a header is put here so that this folder fails on its settings instead.
  fs::create_directories(broken / std::string(kBuiltinDataFolder));
  std::ofstream(broken / std::string(kBuiltinDataFolder) / "MusData.csv") << "ID\n";
  // Invalid JSON from the second character on, as a key has to start with a quote.
  std::ofstream(broken / "settings" / "deployment.json") << "{not json";
  // The well-formed chart. At 120 beats a minute a beat lasts 500 ms, so the three notes start on
  // successive beats and the last ends at 1600 ms. Each stream here is a temporary, closed at the
  // end of its statement, so the file is complete on disk before the next line runs.
  std::ofstream(dir / "chart.json") << R"({"bpm": 120, "notes": [{"timeMs": 0, "durationMs": 250},
                                           {"timeMs": 500, "durationMs": 250}, {"timeMs": 1000, "durationMs": 600}]})";
  // The note itself is ordinary, so the tempo is the one thing to refuse. A beat lasts 60000 / bpm
  // milliseconds, which has no value at 0.
  std::ofstream(dir / "zero_bpm.json") << R"({"bpm":0,"notes":[{"durationMs":500.0,"timeMs":0.0}]})";
  // 3e38 lies just under the largest float, about 3.4e38, so it still reads as a finite number and
  // the chart has to be refused for the note's place in time. Contrast huge_bpm.json, whose number
  // cannot be held at all.
  std::ofstream(dir / "far_note.json") << R"({"bpm":60,"notes":[{"durationMs":500.0,"timeMs":3e38}]})";
  // Just the header row: the columns are all there, so what is left to complain about is that no
  // song follows.
  std::ofstream(dir / "no_songs.csv") << "ID,name,author,songURL,fileVersion,storeID,price,starsToUnlock,LvToUnlock,maxBPM,tickPerTile,speedModifier,speedPerStar,type,isZuzevUveza\n";
  // Two rows share the ID 1 but differ in name, author and store ID. The catalogue command is
  // expected to finish with 0 and list them under "repeats", not to fail.
  std::ofstream(dir / "repeats.csv") << "ID,name,author,songURL,fileVersion,storeID,price,starsToUnlock,LvToUnlock,maxBPM,tickPerTile,speedModifier,speedPerStar,type,isZuzevUveza\n1,A,X,,1,a,0,0,0,60,480,1,,0,0\n1,B,Y,,1,b,0,0,0,60,480,1,,0,0\n";
  // A note list, with times in seconds where a chart has milliseconds. At 100 beats a minute a
  // beat lasts 0.6 s, so the single note is one beat long. It serves both as valid input for
  // create-chart, which reports one note, and as the wrong kind of file for simulate and
  // tiles-chart.
  std::ofstream(dir / "notes.json") << R"({"name": "Tune", "bpm": 100, "notes": [{"name": "D4", "midi": 62,
                                           "time": 0, "duration": 0.6, "velocity": 0.8}]})";
  // Valid JSON of yet another kind, so that simulate has to name what it was given instead of
  // calling it unreadable.
  std::ofstream(dir / "tiles.json") << R"({"baseBpm": 90, "musics": [{"id": 1, "baseBeats": 0.5,
                                           "scores": ["c1[L],d1[L]"]}]})";
  // Exactly 32 bytes, 16 a line, and the download case expects "bytes":32, so changing this text
  // means changing that number. Other cases use the file as a table given to simulate, as a
  // password file, and as a plain file standing where an output path needs a folder.
  std::ofstream(dir / "table.csv") << "ID,storeID,name\n1,song_a,Song A\n";
  // The list of notes is present but empty and the tempo is good, which keeps this apart from a
  // chart that does not read.
  std::ofstream(dir / "empty-chart.json") << R"({"bpm": 120, "notes": []})";
  // 1e999 is valid JSON grammar but beyond the largest double, about 1.8e308, so the expected
  // message speaks of a number out of range, not of invalid JSON.
  std::ofstream(dir / "huge_bpm.json") << R"({"bpm": 1e999, "notes": [{"timeMs": 0, "durationMs": 250}]})";
  // Ends right after a key, before its colon, with the note, the list and the chart still open, as
  // a partly written file might. The chart's own keys are already there, and the expected message
  // still calls it a chart.
  std::ofstream(dir / "cut_chart.json") << R"({"bpm": 120, "notes": [{"timeMs": 0, "durationMs")";
  // Files one byte over their kind's bound (sparse: no disk is spent on them).
  for (const auto& [name, bytes] :
       {std::pair{"big_chart.json", (16 << 20) + 1}, std::pair{"big_table.csv", (8 << 20) + 1}}) {
    // The file has to exist first, since resize_file changes a file's size but does not create
    // one. The stream is closed by the end of this line, so its byte is written before the file
    // grows.
    std::ofstream(dir / name) << "{";
    // The sizes come to 16777217 and 8388609 bytes, the figures the expected messages quote. One
    // byte over is the smallest size that must be refused, so a bound that is off by one in that
    // direction shows up.
    fs::resize_file(dir / name, bytes);
  }
  // Stands in for three mistakes: an assets folder with nothing in it, an output path that is
  // already a folder, and a download source that is a folder. No case may write into it, or the
  // first of these stops being true.
  fs::create_directory(dir / "empty");
  // Starts with the tag that opens a MIDI file, so the size is what stands out. After the resize
  // it holds 4194305 bytes, the count the expected messages name.
  std::ofstream(dir / "over-bound.mid") << "MThd";
  fs::resize_file(dir / "over-bound.mid", (4u << 20) + 1);  // sparse: one byte over the bound of a MIDI file
}

std::string Expand(std::string arg, const std::string& dir) {
  // Read from the environment of the test process, not from the one a case sets for the program.
  // It is null when unset, and the fallback is then "assets" relative to the working directory.
  const char* assets = std::getenv("TILEFALL_ASSETS");
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{dir}", dir}, {"{assets}", assets ? assets : "assets"}})
    for (size_t at; (at = arg.find(key)) != std::string::npos;) arg.replace(at, key.size(), value);
  return arg;
}

// The fixture folder is shared by the cases of one instantiation, and what a case writes there
// stays for those that run after it. Cases that depend on fresh output therefore use a subfolder
// of their own, such as cache-table or played, and no case should rely on another having run.
class CommandLineTest : public ::testing::TestWithParam<CommandCase> {
 protected:
  // GoogleTest treats each instantiation as a suite of its own, so this runs once for Game and
  // once for Tools, each time with a new folder, and not once per case.
  static void SetUpTestSuite() {
    dir_ = testing::MakeTempDir("tilefall-cli");
    WriteFixtures(dir_);
  }
  static void TearDownTestSuite() {
    // With an error code remove_all reports a failure without throwing. The code is ignored on
    // purpose of cleanup alone: a folder left behind says nothing about the programs tested.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Static because the suite's set-up and tear-down are static and GoogleTest builds a new fixture
  // object for each case. It is empty until SetUpTestSuite has run, so the tables below cannot use
  // it and write "{dir}" instead.
  static inline std::string dir_;
};

TEST_P(CommandLineTest, ExitsWithItsCodeAndSaysSoOnTheRightStream) {
  const CommandCase& c = GetParam();
  std::vector<std::string> args;
  // The case is const and holds placeholders, so the expanded arguments go into a list of their
  // own.
  for (const auto& arg : c.args) args.push_back(Expand(arg, dir_));
  EnvironmentChanges environment;
  // Values are expanded like arguments, so TILEFALL_ASSETS can point at "{dir}/empty". An entry
  // without a value has to stay without one: turning it into an empty text would be a different
  // setting.
  for (const auto& [name, value] : c.environment)
    environment[name] = value ? std::optional(Expand(*value, dir_)) : std::nullopt;
  // try_emplace leaves an existing entry alone, so a case that names its own folder keeps it, as
  // the one that plays a song to its end does. This has to come after the loop, which would
  // otherwise overwrite the default in any case.
  environment.try_emplace("XDG_DATA_HOME", dir_ + "/data");  // never the real player's folder
  const auto result =
      testing::RunProgram(c.program == Program::Game ? TILEFALL_GAME_PATH : TILEFALL_TOOLS_PATH, args, environment);

  // Both streams are printed on a mismatch, because the reason for an unexpected code is often on
  // the stream the case does not look at. The checks are EXPECTs, so the later ones still run and
  // report.
  EXPECT_EQ(result.exitCode, c.exitCode) << "out: " << result.out << "\nerr: " << result.err;
  const std::string& stream = c.stream == Stream::Out ? result.out : result.err;
  const std::string message = Expand(c.message, dir_);
  // Searching for a part lets a case leave out what varies, such as the commit after "tilefall
  // 0.1.0 (commit ".
  EXPECT_NE(stream.find(message), std::string::npos)
      << "wanted \"" << message << "\" on " << (c.stream == Stream::Out ? "stdout" : "stderr")
      << "\nout: " << result.out << "\nerr: " << result.err;
  // Holds for both failure codes, so a script that reads standard output never takes an error for
  // a result. It follows that a case with a code other than 0 has to expect its message on
  // Stream::Err.
  if (c.exitCode != 0) {
    EXPECT_EQ(result.out, "") << "standard output is for results only";
  }
  // Counts line ends, so the message has to end with exactly one: a missing newline fails just as
  // a second line does. Code 2 is left out because it prints a usage line as well as the reason.
  if (c.exitCode == 1) {
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one message: " << result.err;
  }
  if (c.exitCode == 2) {
    EXPECT_NE(result.err.find("Usage: "), std::string::npos) << result.err;
  }
}

// Gives the variables that lead to a screen no value, so that the "no display" case turns out the
// same on a desktop and on a build machine. That case leaves out --headless, which is what makes
// the missing display matter.
const EnvironmentChanges kNoDisplay = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

// Names must be unique within one instantiation, but "version" and "unknown option" can be in both
// tables because the prefix tells them apart. Runs that get past start-up are kept short with
// --frames, except the one that plays a whole song. That one pins the exact result, 84 tiles and a
// score of 108, so a change to the song or the scoring shows up here.
INSTANTIATE_TEST_SUITE_P(
    Game, CommandLineTest,
    ::testing::Values(
        CommandCase{"help", Program::Game, {"--help"}, 0, Stream::Out, "--state-file FILE"},
        CommandCase{"help names the assets variable", Program::Game, {"-h"}, 0, Stream::Out, "TILEFALL_ASSETS"},
        CommandCase{"help lists play", Program::Game, {"--help"}, 0, Stream::Out, "--play STOREID"},
        CommandCase{"help lists no focus pause", Program::Game, {"--help"}, 0, Stream::Out, "--no-focus-pause"},
        CommandCase{"version", Program::Game, {"--version"}, 0, Stream::Out, "tilefall 0.1.0 (commit "},
        CommandCase{"unknown option", Program::Game, {"--bogus"}, 2, Stream::Err, "--bogus"},
        CommandCase{"stray argument", Program::Game, {"play"}, 2, Stream::Err, "play"},
        CommandCase{"missing value", Program::Game, {"--frames"}, 2, Stream::Err, "--frames"},
        CommandCase{"not a number", Program::Game, {"--frames", "ten"}, 2, Stream::Err, "'ten' is not a whole number"},
        CommandCase{"negative frames", Program::Game, {"--frames=-3"}, 2, Stream::Err, "--frames"},
        CommandCase{"empty data dir", Program::Game, {"--data-dir", ""}, 2, Stream::Err, "--data-dir"},
        CommandCase{"deployment settings that do not read",
                    Program::Game,
                    {"--headless", "--assets", "{dir}/broken_assets"},
                    1,
                    Stream::Err,
                    "settings/deployment.json in {dir}/broken_assets cannot be read"},
        CommandCase{"assets that do not exist",
                    Program::Game,
                    {"--headless", "--assets", "{dir}/nowhere"},
                    1,
                    Stream::Err,
                    "{dir}/nowhere does not exist"},
        CommandCase{"assets without packed data",
                    Program::Game,
                    {"--headless", "--assets={dir}/empty"},
                    1,
                    Stream::Err,
                    "holds no packed data: the song catalogue"},
        CommandCase{"assets from the environment",
                    Program::Game,
                    {"--headless"},
                    1,
                    Stream::Err,
                    "{dir}/empty holds no packed data",
                    {{"TILEFALL_ASSETS", "{dir}/empty"}}},
        CommandCase{"no display", Program::Game, {"--frames", "1"}, 1, Stream::Err, "run with --headless", kNoDisplay},
        CommandCase{"play a song to its end",
                    Program::Game,
                    {"--headless", "--autoplay", "--play", "twinkle"},
                    0,
                    Stream::Out,
                    R"({"storeID":"twinkle","score":108,"nStars":3,"nTiles":84,"notes":84})",
                    {{"XDG_DATA_HOME", "{dir}/played"}}},
        CommandCase{"unknown song to play",
                    Program::Game,
                    {"--headless", "--play", "no_such_song"},
                    1,
                    Stream::Err,
                    "Cannot play no_such_song: no song with the store id \"no_such_song\""},
        CommandCase{"state file under a file",
                    Program::Game,
                    {"--headless", "--frames=1", "--state-file", "{dir}/table.csv/state.json"},
                    1,
                    Stream::Err,
                    "tilefall: Cannot write the state file {dir}/table.csv/state.json: {dir}/table.csv is not a "
                    "folder"},
        CommandCase{"state file in a folder that cannot be made",
                    Program::Game,
                    {"--headless", "--frames=1", "--state-file", "{dir}/table.csv/more/state.json"},
                    1,
                    Stream::Err,
                    "tilefall: Cannot write the state file {dir}/table.csv/more/state.json: the folder "
                    "{dir}/table.csv/more cannot be made"},
        CommandCase{"state file that is a folder",
                    Program::Game,
                    {"--headless", "--frames=1", "--state-file", "{dir}/empty"},
                    1,
                    Stream::Err,
                    "tilefall: Cannot write the state file {dir}/empty: it is a folder"},
        CommandCase{"screenshot under a file",
                    Program::Game,
                    {"--headless", "--frames=1", "--screenshot", "{dir}/table.csv/last.png"},
                    1,
                    Stream::Err,
                    "tilefall: Cannot write the screenshot {dir}/table.csv/last.png: {dir}/table.csv is not a folder"},
        CommandCase{"screenshot in a folder still to make",
                    Program::Game,
                    {"--headless", "--frames=1", "--screenshot", "{dir}/shots/new/last.png"},
                    0,
                    Stream::Err,
                    "Tilefall stopped after 1 frames"},
        CommandCase{"screenshot that is a folder",
                    Program::Game,
                    {"--headless", "--frames=1", "--screenshot", "{dir}/empty"},
                    1,
                    Stream::Err,
                    "tilefall: Cannot write the screenshot {dir}/empty: it is a folder"},
        CommandCase{"a headless session",
                    Program::Game,
                    {"--headless", "--frames=3", "--autoplay", "--no-focus-pause", "--state-file", "{dir}/state.json"},
                    0,
                    Stream::Err,
                    "Tilefall stopped after 3 frames"}),
    testing::CaseNameFrom(&CommandCase::name));

// Some rows also fix the order of checks. An unknown song is reported although missing.mid does
// not exist, so the catalogue is consulted before the file is read, and a bad track list ends with
// 2 for the same missing file. A bad value does not always mean 2: "--sizes 540" and an unknown
// language are expected to end with 1. The 3255 frames for twinkle depend on its chart and on the
// default frame rate.
INSTANTIATE_TEST_SUITE_P(
    Tools, CommandLineTest,
    ::testing::Values(
        CommandCase{"help lists every command", Program::Tools, {"--help"}, 0, Stream::Out, "create-chart"},
        CommandCase{"command help", Program::Tools, {"simulate", "--help"}, 0, Stream::Out, "--fps N"},
        CommandCase{"password help warns",
                    Program::Tools,
                    {"decrypt", "--help"},
                    0,
                    Stream::Out,
                    "Visible to other users of this machine"},
        CommandCase{"version", Program::Tools, {"--version"}, 0, Stream::Out, "tilefall-tools 0.1.0 (commit "},
        CommandCase{"no command", Program::Tools, {}, 2, Stream::Err, "a command is required"},
        CommandCase{"unknown command", Program::Tools, {"bogus"}, 2, Stream::Err, "bogus"},
        CommandCase{
            "unknown option", Program::Tools, {"simulate", "--bogus", "{dir}/chart.json"}, 2, Stream::Err, "--bogus"},
        CommandCase{"missing argument", Program::Tools, {"simulate"}, 2, Stream::Err, "CHART is required"},
        CommandCase{
            "missing value", Program::Tools, {"simulate", "{dir}/chart.json", "--fps"}, 2, Stream::Err, "--fps"},
        CommandCase{"value out of range",
                    Program::Tools,
                    {"simulate", "--fps", "0", "{dir}/chart.json"},
                    2,
                    Stream::Err,
                    "from 1 to 1000"},
        CommandCase{"two charts",
                    Program::Tools,
                    {"simulate", "{dir}/chart.json", "{dir}/chart.json"},
                    2,
                    Stream::Err,
                    "not expected"},
        CommandCase{"tiles-chart converts a packed chart",
                    Program::Tools,
                    {"tiles-chart", "{assets}/json/Swan Lake.json", "--type", "1"},
                    0,
                    Stream::Out,
                    R"("level":{"BPM":80.0,"tickPerQuarterNote":1000,"denominator":2})"},
        CommandCase{"tiles-chart of something else",
                    Program::Tools,
                    {"tiles-chart", "{dir}/notes.json", "--type", "1"},
                    1,
                    Stream::Err,
                    "notes.json is not a tiles chart"},
        CommandCase{"tiles-chart without a type", Program::Tools, {"tiles-chart", "{dir}/notes.json"}, 2, Stream::Err,
                    "--type is required"},
        CommandCase{"simulate a chart without a tempo",
                    Program::Tools,
                    {"simulate", "{dir}/zero_bpm.json"},
                    1,
                    Stream::Err,
                    "zero_bpm.json has no playable tempo (bpm 0): it must be above 0"},
        CommandCase{"simulate a chart with a note past the end of time",
                    Program::Tools,
                    {"simulate", "{dir}/far_note.json"},
                    1,
                    Stream::Err,
                    "far_note.json has a note (number 1) outside the span of any song"},
        CommandCase{"simulate a chart",
                    Program::Tools,
                    {"simulate", "--autoplay", "{dir}/chart.json"},
                    0,
                    Stream::Out,
                    R"("finished":true)"},
        CommandCase{"simulate a missing file",
                    Program::Tools,
                    {"simulate", "{dir}/missing.json"},
                    1,
                    Stream::Err,
                    "tilefall-tools simulate: cannot read {dir}/missing.json"},
        CommandCase{"simulate a note list",
                    Program::Tools,
                    {"simulate", "{dir}/notes.json"},
                    1,
                    Stream::Err,
                    "notes.json is a note list (times in seconds), not a chart: make a chart of it with"},
        CommandCase{"simulate a tiles chart",
                    Program::Tools,
                    {"simulate", "{dir}/tiles.json"},
                    1,
                    Stream::Err,
                    "tiles.json is a tiles chart"},
        CommandCase{"simulate a table",
                    Program::Tools,
                    {"simulate", "{dir}/table.csv"},
                    1,
                    Stream::Err,
                    "table.csv is a table (comma-separated rows), not a chart"},
        CommandCase{"simulate a chart with a number out of range",
                    Program::Tools,
                    {"simulate", "{dir}/huge_bpm.json"},
                    1,
                    Stream::Err,
                    "chart holds a number out of range: {dir}/huge_bpm.json"},
        CommandCase{"simulate a chart cut short",
                    Program::Tools,
                    {"simulate", "{dir}/cut_chart.json"},
                    1,
                    Stream::Err,
                    "cut_chart.json is a chart that does not read: not valid JSON (byte"},
        CommandCase{"simulate a chart over the bound",
                    Program::Tools,
                    {"simulate", "{dir}/big_chart.json"},
                    1,
                    Stream::Err,
                    "big_chart.json is 16777217 bytes, over the 16 MiB bound for charts; it is not read"},
        CommandCase{"tiles-chart over the bound",
                    Program::Tools,
                    {"tiles-chart", "{dir}/big_chart.json", "--type", "1"},
                    1,
                    Stream::Err,
                    "big_chart.json is 16777217 bytes, over the 16 MiB bound for tiles charts; it is not read"},
        CommandCase{"catalogue over the bound",
                    Program::Tools,
                    {"catalogue", "{dir}/big_table.csv"},
                    1,
                    Stream::Err,
                    "big_table.csv is 8388609 bytes, over the 8 MiB bound for tables; it is not read"},
        CommandCase{"simulate a chart without notes",
                    Program::Tools,
                    {"simulate", "{dir}/empty-chart.json"},
                    1,
                    Stream::Err,
                    "chart has no notes"},
        CommandCase{"catalogue without songs",
                    Program::Tools,
                    {"catalogue", "{dir}/no_songs.csv"},
                    1,
                    Stream::Err,
                    "no_songs.csv: no songs"},
        CommandCase{"catalogue with a repeated ID", Program::Tools, {"catalogue", "{dir}/repeats.csv"}, 0, Stream::Out,
                    "\"repeats\": ["},
        CommandCase{"catalogue of a missing file",
                    Program::Tools,
                    {"catalogue", "{dir}/missing.csv"},
                    1,
                    Stream::Err,
                    "tilefall-tools catalogue: cannot read"},
        CommandCase{"create chart from a missing list",
                    Program::Tools,
                    {"create-chart", "--source", "{dir}/missing.json", "--bpm", "120", "--out", "{dir}/out.json"},
                    1,
                    Stream::Err,
                    "tilefall-tools create-chart: "},
        CommandCase{"create chart without a tempo",
                    Program::Tools,
                    {"create-chart", "--source", "{dir}/notes.json", "--out", "{dir}/out.json"},
                    2,
                    Stream::Err,
                    "--bpm is required"},
        CommandCase{"create chart",
                    Program::Tools,
                    {"create-chart", "--source={dir}/notes.json", "--bpm=100", "--out={dir}/out.json"},
                    0,
                    Stream::Out,
                    R"("notes":1)"},
        CommandCase{"serve a missing folder",
                    Program::Tools,
                    {"serve", "--root", "{dir}/nowhere", "--port", "8"},
                    1,
                    Stream::Err,
                    "not a folder"},
        CommandCase{"serve on a port out of range",
                    Program::Tools,
                    {"serve", "--root", "{dir}", "--port", "70000"},
                    2,
                    Stream::Err,
                    "from 1 to 65535"},
        CommandCase{"download without a data dir", Program::Tools, {"download", "file://{dir}/chart.json"}, 2,
                    Stream::Err, "--data-dir is required"},
        CommandCase{"download with a bad version", Program::Tools,
                    {"download", "file://{dir}/chart.json", "--data-dir", "{dir}/cache", "--version", "9x"}, 2,
                    Stream::Err, "'9x' is not a whole number"},
        CommandCase{"download with a bad time-out", Program::Tools,
                    {"download", "file://{dir}/chart.json", "--data-dir", "{dir}/cache", "--timeout=-1"}, 2,
                    Stream::Err, "is not a number of seconds above 0"},
        CommandCase{"download a missing file", Program::Tools,
                    {"download", "file://{dir}/missing.bin", "--data-dir", "{dir}/cache"}, 1, Stream::Err,
                    "tilefall-tools download: "},
        CommandCase{"download a folder", Program::Tools, {"download", "file://{dir}/empty", "--data-dir", "{dir}/cache"},
                    1, Stream::Err, "tilefall-tools download: Cannot read file://{dir}/empty: not a file\n"},
        CommandCase{"download a file", Program::Tools,
                    {"download", "file://{dir}/table.csv", "--version", "3", "--data-dir", "{dir}/cache-table"}, 0,
                    Stream::Out, R"({"source":"network","bytes":32,"localPath":"{dir}/cache-table/)"},
        CommandCase{"simulate a catalogue song", Program::Tools,
                    {"simulate", "--song", "twinkle", "--autoplay", "--data-dir", "{dir}/sim"}, 0, Stream::Out,
                    R"("finished":true,"frames":3255,"storeID":"twinkle","audio":"packed"})"},
        CommandCase{"simulate an unknown song", Program::Tools, {"simulate", "--song", "nosuch", "--data-dir", "{dir}/sim"},
                    1, Stream::Err, "tilefall-tools simulate: no song with the store id \"nosuch\""},
        CommandCase{"simulate a chart and a song", Program::Tools, {"simulate", "{dir}/chart.json", "--song", "twinkle"},
                    2, Stream::Err, "excludes"},
        CommandCase{"midi of a missing file", Program::Tools, {"midi", "{dir}/missing.mid"}, 1, Stream::Err,
                    "tilefall-tools midi: cannot read {dir}/missing.mid"},
        CommandCase{"midi of a file over the bound", Program::Tools, {"midi", "{dir}/over-bound.mid"}, 1, Stream::Err,
                    "tilefall-tools midi: {dir}/over-bound.mid holds 4194305 bytes, more than the 4 MiB"},
        CommandCase{"pack song of a file over the bound", Program::Tools,
                    {"pack-song", "{dir}/over-bound.mid", "--song", "twinkle"}, 1, Stream::Err,
                    "{dir}/over-bound.mid holds 4194305 bytes, more than the 4 MiB"},
        CommandCase{"midi with a bad track list", Program::Tools, {"midi", "{dir}/missing.mid", "--tracks", "0,x"}, 2,
                    Stream::Err, "wants track numbers separated by commas"},
        CommandCase{"pack song without the song", Program::Tools, {"pack-song", "{dir}/missing.mid"}, 2, Stream::Err,
                    "--song is required"},
        CommandCase{"pack song of an unknown song", Program::Tools,
                    {"pack-song", "{dir}/missing.mid", "--song", "no_such_song"}, 1, Stream::Err,
                    "the catalogue has no song no_such_song"},
        CommandCase{"prepare songs without a data folder", Program::Tools, {"prepare-songs"}, 2, Stream::Err,
                    "--data-dir is required"},
        CommandCase{"analytics of a missing log", Program::Tools, {"analytics", "{dir}/missing.jsonl"}, 1,
                    Stream::Err, "tilefall-tools analytics: cannot read"},
        CommandCase{"battle with an unknown action", Program::Tools, {"battle", "squash", "GeneralRequest"}, 2,
                    Stream::Err, "ACTION"},
        CommandCase{"gallery without a folder", Program::Tools, {"gallery"}, 2, Stream::Err, "--out is required"},
        CommandCase{"gallery with a malformed size", Program::Tools, {"gallery", "--out", "{dir}/g", "--sizes", "540"},
                    1, Stream::Err, "--sizes takes WIDTHxHEIGHT"},
        CommandCase{"gallery in a language the table lacks", Program::Tools,
                    {"gallery", "--out", "{dir}/g", "--languages", "Klingon"}, 1, Stream::Err,
                    "the localisation table has no language \"Klingon\""},
        CommandCase{"two passwords",
                    Program::Tools,
                    {"encrypt", "--password", "a", "--password-file", "{dir}/table.csv", "{dir}/chart.json"},
                    2,
                    Stream::Err,
                    "excludes"}),
    testing::CaseNameFrom(&CommandCase::name));

}  // namespace
}  // namespace tilefall
