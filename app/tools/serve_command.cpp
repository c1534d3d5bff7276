// tilefall-tools serve: a static file host for development, serving one folder
// over HTTP on 127.0.0.1 only, until interrupted; under /graph/ it answers the
// social SDK's Graph requests and photo uploads (graph_dev_routes.h).
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>

#include "tools/commands.h"
#include "tools/graph_dev_routes.h"

namespace tilefall::tools {
namespace {

int Fail(const std::string& message) {
  std::printf("%s\n", nlohmann::json{{"error", message}}.dump().c_str());
  return 1;
}

int RunServe(int argc, char** argv) {
  std::string root;
  std::string portText;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Fail("missing value after " + std::string(arg));
    if (arg == "--root") root = argv[++i];
    else if (arg == "--port") portText = argv[++i];
    else return Fail("unknown argument " + std::string(arg));
  }
  if (root.empty() || portText.empty()) return Fail("usage: serve --root DIR --port N");
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return Fail("not a folder: " + root);
  char* end = nullptr;
  const long port = std::strtol(portText.c_str(), &end, 10);
  if (end == portText.c_str() || *end != '\0' || port < 1 || port > 65535) return Fail("--port wants a number from 1 to 65535");

  httplib::Server server;
  // The mount refuses paths that climb out of the folder.
  if (!server.set_mount_point("/", root)) return Fail("cannot serve " + root);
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

  if (!server.bind_to_port("127.0.0.1", static_cast<int>(port))) {
    joinStopper();
    return Fail("cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  std::printf("%s\n", nlohmann::json{{"serving", root}, {"url", "http://127.0.0.1:" + std::to_string(port) + "/"}}.dump().c_str());
  std::fflush(stdout);
  server.listen_after_bind();
  joinStopper();
  return 0;
}

const ToolCommandRegistration kRegistration{
    {"serve", "--root DIR --port N: serve a folder over HTTP on 127.0.0.1 (the development file host)", RunServe}};

}  // namespace
}  // namespace tilefall::tools
