// --- Index ---
// Cases · the run · the summary
#include "gallery/gallery_run.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "core/files/atomic_file.h"
#include "gallery/contact_sheet.h"
#include "gallery/gallery_session.h"
#include "gallery/gallery_states.h"
#include "gallery/known_findings.h"
#include "gallery/packed_localisation.h"
#include "gallery/rules/rule.h"

namespace tilefall::gallery {
namespace {

namespace fs = std::filesystem;

// --- Cases ---

std::string ShotPath(const std::string& outDir, const std::string& screen, const std::string& state,
                     const std::string& language, const WindowSize& size) {
  // DrawState writes a shot under this name and WriteSheets later looks for it under the same one,
  // so the two must share this function. With outDir "out", screen "home", state "battle",
  // language "en" and size 540x960 it gives out/home/battle__en__540x960.png.
  return (fs::path(outDir) / screen / (state + "__" + language + "__" + size.Name() + ".png")).string();
}

// Gathered by reference through the whole run and read at its end: the summary, the lines on `err`
// and the exit code come from here.
struct Tally {
  int cases = 0;
  std::map<std::string, double> seconds;  // per screen, every language and size
  std::vector<CaseFinding> findings;
  std::vector<std::string> writeErrors;
};

// Brings the session to one state, then writes and checks a shot per size. A state that returns
// false or throws becomes a finding instead of ending the run, so the journey's later states still
// get their turn.
void DrawState(GallerySession& session, const GalleryState& state, const GalleryOptions& options,
               const LocalisationTable& table, Tally& tally) {
  const auto started = std::chrono::steady_clock::now();
  // The destructor adds the time, so the early return of an unreached state is counted too. The
  // reference into the map stays valid while other screens are added, as std::map does not move
  // its elements.
  struct Timer {
    double& total;
    std::chrono::steady_clock::time_point since;
    ~Timer() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count(); }
  } timer{tally.seconds[state.screen], started};
  bool reached = false;
  // Stands when `enter` returns false; a thrown error replaces it with its own text.
  std::string why = "not reached";
  try {
    reached = state.enter(session);
  } catch (const std::exception& error) {
    why = std::string("failed: ") + error.what();
  }
  if (!reached) {
    // One finding per size, with "-" for the widget: with three sizes an unreached state adds
    // three findings and no case.
    for (const WindowSize& size : options.sizes)
      tally.findings.push_back({state.screen, state.state, session.language(), size.Name(), {"unreached", "-", why}});
    return;
  }
  for (Shot& shot : session.Draw(state.screen, state.state, &table)) {
    ++tally.cases;
    const std::string path = ShotPath(options.outDir, state.screen, state.state, session.language(), shot.size);
    std::string error;
    // A failed write is kept for the end and the rules still run, since they read the surveyed
    // widgets and not the file.
    if (!AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(shot.png.data()), shot.png.size()),
                           error, AtomicFile::kShared))
      tally.writeErrors.push_back(error);
    for (Finding& finding : CheckCase(shot.drawn))
      tally.findings.push_back({state.screen, state.state, session.language(), shot.size.Name(), std::move(finding)});
  }
}

// One session lives through all the journey's states, which is what lets a StartUp state carry on
// from where the state before it stopped. A Home state is first brought back by ReturnHome.
void DrawJourney(const GalleryJourney& journey, const std::string& language, const GalleryOptions& options,
                 const LocalisationTable& table, Tally& tally) {
  GallerySession session(language, options.sizes, journey.beforeStart);
  bool atHome = true;
  for (const GalleryState& state : journey.states) {
    // Once a return home has failed, `atHome` stays false and the short circuit skips further
    // tries: each later Home state is reported unreached at once, while StartUp states are still
    // entered.
    if (state.from == GalleryState::From::Home && !(atHome = atHome && ReturnHome(session))) {
      for (const WindowSize& size : options.sizes)
        tally.findings.push_back(
            {state.screen, state.state, language, size.Name(), {"unreached", "-", "home did not open"}});
      continue;
    }
    DrawState(session, state, options, table, tally);
  }
}

// Makes one sheet per screen, with a row for each state and size and a column for each language.
// Two states at three sizes give six rows.
void WriteSheets(const GalleryOptions& options, const std::vector<std::string>& languages, Tally& tally) {
  std::vector<std::string> screens;
  // Keeps the order of first appearance, and joins a screen whose states are spread over several
  // journeys, as splash is, into one sheet.
  for (const GalleryState* state : GalleryStates())
    if (std::find(screens.begin(), screens.end(), state->screen) == screens.end()) screens.push_back(state->screen);
  for (const std::string& screen : screens) {
    std::vector<SheetRow> rows;
    for (const GalleryState* state : GalleryStates()) {
      if (state->screen != screen) continue;
      for (const WindowSize& size : options.sizes) {
        SheetRow row{state->state, size, {}};
        for (const std::string& language : languages) {
          const std::string path = ShotPath(options.outDir, screen, state->state, language, size);
          std::error_code missing;
          // A shot that was not drawn leaves an empty path rather than no entry, so the columns
          // stay in step with `languages`. The error_code overload makes a file system error count
          // as absent instead of throwing.
          row.shots.push_back(fs::is_regular_file(path, missing) ? path : "");
        }
        rows.push_back(std::move(row));
      }
    }
    std::string error;
    const std::string path = (fs::path(options.outDir) / "sheets" / (screen + ".png")).string();
    if (!WriteContactSheet(path, screen, languages, rows, error)) tally.writeErrors.push_back(error);
  }
}

// --- The summary ---

nlohmann::ordered_json FindingJson(const CaseFinding& found, bool known) {
  return {{"screen", found.screen}, {"state", found.state},   {"language", found.language},
          {"size", found.size},     {"widget", found.finding.widget}, {"rule", found.finding.rule},
          {"message", found.finding.message}, {"known", known}};
}

}  // namespace

// --- The run ---

int RunGallery(const GalleryOptions& options, std::ostream& out, std::ostream& err) {
  // The table, the languages and the known list are all checked before the first session is made,
  // so a wrong option ends the run with 1 before anything is drawn.
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  const auto table = LoadPackedLocalisation(error);
  if (!table) {
    err << "tilefall-tools gallery: " << error << '\n';
    return 1;
  }
  std::vector<std::string> languages = options.languages.empty() ? table->languages : options.languages;
  for (const std::string& language : languages) {
    if (std::find(table->languages.begin(), table->languages.end(), language) == table->languages.end()) {
      err << "tilefall-tools gallery: the localisation table has no language \"" << language << "\"\n";
      return 1;
    }
    // The name is part of every shot's file name.
    if (language.empty() || !std::all_of(language.begin(), language.end(), [](unsigned char c) {
          // Taken as unsigned char because std::isalnum is undefined for a negative value, which a
          // plain char of a non-ASCII name can be.
          return std::isalnum(c) || c == '_' || c == '-';
        })) {
      err << "tilefall-tools gallery: the language \"" << language << "\" cannot name a file\n";
      return 1;
    }
  }
  // Without a list file an empty one stands in, so the code below can use `known` without testing
  // it.
  std::optional<KnownFindings> known = KnownFindings{};
  if (!options.knownFindings.empty()) {
    known = KnownFindings::Load(options.knownFindings, error);
    if (!known) {
      err << "tilefall-tools gallery: " << error << '\n';
      return 1;
    }
  }

  Tally tally;
  // Each language and journey gets its own session, one after the other: two languages and two
  // journeys make four start-ups.
  for (const std::string& language : languages)
    for (const GalleryJourney& journey : GalleryJourneys()) DrawJourney(journey, language, options, *table, tally);
  // Must follow the drawing, as it looks for the shots on disk.
  WriteSheets(options, languages, tally);

  auto findings = nlohmann::ordered_json::array();
  int unknown = 0;
  for (const CaseFinding& found : tally.findings) {
    const bool allowed = known->Allows(found);
    findings.push_back(FindingJson(found, allowed));
    if (allowed) continue;
    ++unknown;
    err << "gallery: " << KnownForm(found) << ": " << found.finding.message << '\n';
  }
  // Asked after the loop above has put each finding to Allows. What comes back fails the run just
  // as a new finding does.
  const std::vector<std::string> stale = known->Unmatched(languages, options.sizes);
  for (const std::string& line : stale)
    err << "gallery: a known finding no longer occurs (take it off the list): " << line << '\n';
  for (const std::string& line : tally.writeErrors) err << "gallery: " << line << '\n';

  // Counts the states as listed, reached or not, whereas `cases` counts the shots drawn.
  std::map<std::string, int> statesPerScreen;
  for (const GalleryState* state : GalleryStates()) ++statesPerScreen[state->screen];
  auto sizes = nlohmann::ordered_json::array();
  for (const WindowSize& size : options.sizes) sizes.push_back(size.Name());
  auto rules = nlohmann::ordered_json::array();
  for (const Rule& rule : Rules()) rules.push_back({{"name", rule.name}, {"summary", rule.summary}});
  nlohmann::ordered_json summary;
  summary["cases"] = tally.cases;
  summary["screens"] = statesPerScreen;
  summary["languages"] = languages;
  summary["sizes"] = sizes;
  summary["rules"] = rules;
  summary["findings"] = findings;
  summary["newFindings"] = unknown;
  summary["knownFindingsNoLongerFound"] = stale;
  summary["secondsPerScreen"] = tally.seconds;
  // Spans the whole run, so it also holds the sessions' construction, the returns home and the
  // sheets, which secondsPerScreen leaves out.
  summary["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << summary.dump(2) << '\n';
  // Five findings that are all on the list give 0; a single stale entry or failed write gives 1
  // even with no new finding.
  return unknown == 0 && stale.empty() && tally.writeErrors.empty() ? 0 : 1;
}

}  // namespace tilefall::gallery
