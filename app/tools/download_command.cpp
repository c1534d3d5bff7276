// tilefall-tools download: one cached download of the asset downloader, stepped
// to its end on the real clock. Prints where the bytes came from and where the
// copy lies: {"source":"network"|"local","bytes":N,"localPath":"..."}.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/command_line.h"
#include "content/asset_downloader.h"
#include "core/config/deployment_settings.h"
#include "core/files/data_folder_lock.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/web/web_request.h"
#include "platform/wall_clock_frames.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "download";

// Filled by the parser and read by RunDownload. The initial `assets` value is replaced as soon as
// AddAssetsOption is called in Define.
struct DownloadArgs {
  std::string url;
  int32_t version = 0;
  double timeout = AssetDownloader::kDefaultTimeout;
  std::string dataDir;
  std::string assets = "assets";
};

int RunDownload(const DownloadArgs& args) {
  // Declared first and so destroyed last: the lock object outlives the download and the reset of
  // the world below.
  DataFolderLock lock;
  if (auto problem = ClaimDataFolder(args.dataDir, lock)) return Fail(kName, *problem);
  platform::Application::SetAssetsPath(args.assets);
  platform::Application::SetPersistentDataPath(args.dataDir);
  Debug::SetConsoleEnabled(false);  // the answer says what happened
  // The cache's database is encrypted with the deployment's password.
  if (!DeploymentSettings::Instance().loaded)
    return Fail(kName, "the deployment settings cannot be read from " + args.assets);

  // The callbacks capture these three by reference, so the function must not return while one may
  // still run. It steps frames until `done` is set, and both callbacks set it as their last act.
  bool done = false;
  std::string failure;
  nlohmann::ordered_json answer;
  AssetDownloader::Instance().DownloadAndCacheAsset(
      args.url, args.version, nullptr,
      [&](const std::string& message) {
        // An empty `failure` means success at the end of this function, so a failure without a
        // message must be given one.
        failure = message.empty() ? "the download failed" : message;
        done = true;
      },
      [&](const platform::WebRequest& response) {
        const auto& assets = AssetDownloader::db().assets;
        // Looked up under the requested address, not the response's, because the two differ when a
        // kept copy was read.
        const auto item = assets.find(args.url);
        // Bytes that arrived without a cache entry count as a failure: the answer promises a
        // localPath, and there would be none to print.
        if (item == assets.end()) {
          failure = "the download arrived but no copy could be kept in " + args.dataDir;
        } else {
          // A kept copy is read through an address of its own.
          answer["source"] = response.url() == args.url ? "network" : "local";
          answer["bytes"] = response.text().size();
          answer["localPath"] = item->second.localPath;
        }
        done = true;
      },
      args.timeout);

  // Frames on the real clock, so the time-out is in real seconds.
  platform::StepAtWallClockUntil([&done] { return done; });
  // Done while the captured locals and the folder lock still exist, and before either outcome is
  // reported.
  platform::Engine::ResetWorld();
  if (!failure.empty()) return Fail(kName, failure);
  PrintJson(answer);
  return 0;
}

CommandRun Define(CLI::App& command) {
  // Shared by the option callbacks and the returned function, since parsing and running both
  // happen after Define has returned.
  auto args = std::make_shared<DownloadArgs>();
  command.add_option("URL", args->url, "The address (http, https or file)")->type_name("")->required()->check(cli::NonEmpty());
  // The whole int32 range is accepted, so negative versions are valid.
  cli::AddWholeNumber(command, "--version", args->version, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(),
                      "The version the copy is kept under; the same version is served from it (default: 0)");
  command
      .add_option(
          "--timeout",
          [args](const CLI::results_t& results) {
            // stod stops at the first character it cannot use, so the count of used characters
            // must equal the length: "15s" gives 15 with 2 of 3 used and is refused.
            const std::string& text = results.front();
            size_t used = 0;
            double seconds = 0;
            try {
              seconds = std::stod(text, &used);
            } catch (const std::exception&) {
              // Text that is no number, or one too large for a double, makes stod throw. Zero used
              // characters then fails the length test below; for empty text, where the lengths
              // agree, the zero in `seconds` fails instead.
              used = 0;
            }
            // The negated comparison also refuses NaN, and the upper limit of 1,000,000 seconds
            // refuses infinity.
            if (used != text.size() || !(seconds > 0) || seconds > 1e6)
              throw CLI::ValidationError("--timeout", "'" + text + "' is not a number of seconds above 0");
            args->timeout = seconds;
            return true;
          },
          "Seconds without progress before the download gives up (default: 15)")
      ->type_name("S")
      ->expected(1);
  command.add_option("--data-dir", args->dataDir, "Data folder that holds the asset cache")
      ->type_name("DIR")
      ->required()
      ->check(cli::NonEmpty());
  AddAssetsOption(command, args->assets);
  command.footer("Prints {\"source\":\"network\"|\"local\",\"bytes\":N,\"localPath\":...}.");
  return [args] { return RunDownload(*args); };
}

const ToolCommandRegistration kRegistration{
    {kName, "Fetch an address into the asset cache (served from the kept copy when its version matches)", Define}};

}  // namespace
}  // namespace tilefall::tools
