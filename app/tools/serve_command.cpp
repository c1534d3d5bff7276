// tilefall-tools serve: a static file host for development, serving one folder
// over HTTP on 127.0.0.1 only, until interrupted; under /graph/ it answers the
// social SDK's Graph requests and photo uploads (graph_dev_routes.h).
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "cli/command_line.h"
#include "tools/commands.h"
#include "tools/graph_dev_routes.h"
#include "tools/loopback_origin.h"
#include "tools/served_path.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "serve";

// Each kept-alive connection holds a worker until it closes: enough workers for
// a few dozen clients at once (a game, its tests and a browser).
constexpr size_t kWorkerThreads = 64;

// The listening socket may take over a port whose old connections linger
// (SO_REUSEADDR), but never share one another program is listening on (no
// SO_REUSEPORT, which would split the requests between the two).
void ListeningSocketOptions(socket_t socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// The HTTP library listens with a backlog of 5: of 50 clients connecting at once
// most would be dropped and retry a second or more later. Listening again on the
// bound socket widens the queue.
class FileHostServer : public httplib::Server {
 public:
  bool WidenBacklog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }
};

// Refuses, before any handler, a path with a control byte and one that leaves the
// folder through a symbolic link.
httplib::Server::HandlerResponse GuardPath(const std::string& root, const httplib::Request& request,
                                           httplib::Response& response) {
  switch (CheckServedPath(root, request.path)) {
    case ServedPath::Allowed:
      return httplib::Server::HandlerResponse::Unhandled;
    case ServedPath::BadRequest:
      response.status = 400;
      response.set_content("Bad request path\n", "text/plain");
      break;
    case ServedPath::Outside:
      response.status = 404;
      response.set_content("Not found\n", "text/plain");
      break;
  }
  return httplib::Server::HandlerResponse::Handled;
}

// A page on another loopback port (the game in a browser) may read the answers;
// the answer varies with the origin, so caches keep them apart.
void AllowLoopbackOrigin(const httplib::Request& request, httplib::Response& response) {
  if (!request.has_header("Origin")) return;
  const std::string origin = request.get_header_value("Origin");
  response.set_header("Vary", "Origin");
  if (IsLoopbackOrigin(origin)) response.set_header("Access-Control-Allow-Origin", origin);
}

struct ServeArgs {
  std::string root;
  int port = 0;
};

int RunServe(const ServeArgs& args) {
  const std::string& root = args.root;
  const int port = args.port;
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return Fail(kName, "not a folder: " + root);

  FileHostServer server;
  server.set_socket_options(ListeningSocketOptions);
  // Answers leave at once rather than wait for the client's delayed
  // acknowledgement; accepted sockets inherit the option from the listening one.
  server.set_tcp_nodelay(true);
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  server.set_pre_routing_handler([root](const httplib::Request& request, httplib::Response& response) {
    return GuardPath(root, request, response);
  });
  // Browsers compile a module as it arrives only when it comes as application/wasm.
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_post_routing_handler(AllowLoopbackOrigin);
  // A page's preflight for a GET: answered here, with the origin added above.
  server.Options(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
    response.status = 204;
    if (IsLoopbackOrigin(request.get_header_value("Origin"))) {
      response.set_header("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS");
      if (request.has_header("Access-Control-Request-Headers"))
        response.set_header("Access-Control-Allow-Headers", request.get_header_value("Access-Control-Request-Headers"));
      response.set_header("Access-Control-Max-Age", "600");
    }
  });
  // The mount refuses paths that climb out of the folder by "..".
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

  errno = 0;
  if (!server.bind_to_port("127.0.0.1", port)) {
    const int reason = errno;
    joinStopper();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    if (reason == EADDRINUSE) return Fail(kName, "cannot listen on " + address + ": another program is using the port");
    return Fail(kName, "cannot listen on " + address + (reason ? std::string(": ") + std::strerror(reason) : ""));
  }
  if (!server.WidenBacklog())
    std::fprintf(stderr, "tilefall-tools serve: the connection queue stays at 5: %s\n", std::strerror(errno));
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
