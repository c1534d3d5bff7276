// The development file host (`tilefall-tools serve`) on 127.0.0.1: the time of one
// request on a kept-alive connection, and 50 clients at once, 40 requests each,
// with the requests that failed counted. TILEFALL_TOOLS names another build of the
// tools to compare with.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kClients = 50;
constexpr int kRequestsPerClient = 40;
const std::string kBody(2000, 'b');  // a small table or chart

int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

// The host in a child process, serving a folder with one file, until destroyed.
class FileHost {
 public:
  FileHost() : root_(fs::temp_directory_path() / ("tilefall-bench-host-" + std::to_string(getpid()))), port_(FreePort()) {
    fs::create_directories(root_);
    std::ofstream(root_ / "table.csv", std::ios::binary) << kBody;
    const char* override = std::getenv("TILEFALL_TOOLS");
    const std::string tools = override ? override : TILEFALL_TOOLS_PATH;
    const std::string rootArg = root_.string(), portArg = std::to_string(port_);
    std::vector<char*> argv = {const_cast<char*>(tools.c_str()), const_cast<char*>("serve"),
                               const_cast<char*>("--root"),     const_cast<char*>(rootArg.c_str()),
                               const_cast<char*>("--port"),     const_cast<char*>(portArg.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its request lines would outnumber everything else printed.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn(&pid_, tools.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    httplib::Client probe("127.0.0.1", port_);
    for (int i = 0; i < 500 && !probe.Get("/table.csv"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~FileHost() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    fs::remove_all(root_);
  }
  int port() const { return port_; }

 private:
  fs::path root_;
  int port_;
  pid_t pid_ = -1;
};

FileHost& Host() {
  static FileHost host;
  return host;
}

bool Fetch(httplib::Client& client) {
  const auto result = client.Get("/table.csv");
  return result && result->status == 200 && result->body == kBody;
}

// One client, one connection kept alive between its requests.
void BM_RequestOnAKeptAliveConnection(benchmark::State& state) {
  httplib::Client client("127.0.0.1", Host().port());
  client.set_keep_alive(true);
  int failures = 0;
  for (auto _ : state)
    if (!Fetch(client)) ++failures;
  state.counters["failures"] = failures;
}
BENCHMARK(BM_RequestOnAKeptAliveConnection)->Unit(benchmark::kMillisecond)->UseRealTime();

// 50 clients start together, each sending 40 requests on its own kept-alive
// connection (the client gives up on an answer after 5 s, its default). The
// slowest request shows how long a client waited for a free worker.
void BM_FiftyClientsAtOnce(benchmark::State& state) {
  std::atomic<int> failures = 0;
  std::atomic<int64_t> slowestUs = 0;
  for (auto _ : state) {
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&failures, &slowestUs] {
        httplib::Client client("127.0.0.1", Host().port());
        client.set_keep_alive(true);
        for (int r = 0; r < kRequestsPerClient; ++r) {
          const auto start = std::chrono::steady_clock::now();
          if (!Fetch(client)) ++failures;
          const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
          for (int64_t seen = slowestUs; us > seen && !slowestUs.compare_exchange_weak(seen, us);) {
          }
        }
      });
    for (auto& client : clients) client.join();
  }
  state.counters["requests"] = static_cast<double>(state.iterations()) * kClients * kRequestsPerClient;
  state.counters["failures"] = failures.load();
  state.counters["slowest_ms"] = static_cast<double>(slowestUs.load()) / 1000;
}
BENCHMARK(BM_FiftyClientsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
