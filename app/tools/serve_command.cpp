// tilefall-tools serve: a static file host for development, serving one folder
// over HTTP on 127.0.0.1 only, until interrupted; under /graph/ it answers the
// social SDK's Graph requests and photo uploads (graph_dev_routes.h).
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "cli/command_line.h"
#include "tools/commands.h"
#include "tools/graph_dev_routes.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "serve";

struct ServeArgs {
  std::string root;
  int port = 0;
};

int RunServe(const ServeArgs& args) {
  const std::string& root = args.root;
  const int port = args.port;
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return Fail(kName, "not a folder: " + root);

  httplib::Server server;
  // The mount refuses paths that climb out of the folder.
  if (!server.set_mount_point("/", root)) return Fail(kName, "cannot serve " + root);
  AddGraphDevRoutes(server, root);
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
  });

  // Interrupts are taken by a waiting thread, which stops the server cleanly;
  // a signal handler may not do that itself.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::atomic<bool> stopping = false;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    stopping = true;
    server.stop();
  });
  const auto joinStopper = [&] {
    if (!stopping) pthread_kill(stopper.native_handle(), SIGTERM);  // wakes it when nobody interrupted
    stopper.join();
  };

  if (!server.bind_to_port("127.0.0.1", port)) {
    joinStopper();
    return Fail(kName, "cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  PrintJson({{"serving", root}, {"url", "http://127.0.0.1:" + std::to_string(port) + "/"}});
  server.listen_after_bind();
  joinStopper();
  return 0;
}

CommandRun Define(CLI::App& command) {
  auto args = std::make_shared<ServeArgs>();
  command.add_option("--root", args->root, "The folder to serve")->type_name("DIR")->required()->check(cli::NonEmpty());
  cli::AddWholeNumber(command, "--port", args->port, 1, 65535, "Port on 127.0.0.1 to listen on")->required();
  command.footer("Serves until interrupted (Ctrl+C or SIGTERM). Request lines go to standard error.");
  return [args] { return RunServe(*args); };
}

const ToolCommandRegistration kRegistration{
    {kName, "Serve a folder over HTTP on 127.0.0.1 (the development file host)", Define}};

}  // namespace
}  // namespace tilefall::tools
