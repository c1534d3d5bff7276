// What downloads cost the frame: eight transfers at once from a server on
// 127.0.0.1, each answer sent slowly in pieces so every poll finds work, timed per
// WebClient::Poll() (the call the engine makes once per frame).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/web/web_request.h"

namespace {

using tilefall::platform::WebClient;
using tilefall::platform::WebRequest;

constexpr int kDownloads = 8;

class SlowServer {
 public:
  SlowServer() {
    server_.Get("/song.mp3", [this](const httplib::Request&, httplib::Response& res) {
      const size_t total = 4 * 1024 * 1024;
      // Called again with a growing offset until the total is sent. 4 MiB in pieces of 16 KiB
      // makes 256 calls, each with a 2 ms sleep, so a download lasts at least 512 ms.
      res.set_content_provider(total, "application/octet-stream", [this, total](size_t offset, size_t, httplib::DataSink& sink) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::string piece(std::min<size_t>(16 * 1024, total - offset), 'x');
        sink.write(piece.data(), piece.size());
        return true;
      });
    });
    // The port is bound before the thread starts, so port_ is set before Url() can be used; the
    // constructor then waits until the server is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SlowServer() {
    // Set before stop() and join(), so that a transfer under way gives up at its next piece
    // instead of holding up the join until it is sent in full.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/song.mp3"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> stopping_ = false;
  int port_ = 0;
};

void BM_PollEightDownloads(benchmark::State& state) {
  SlowServer server;
  tilefall::platform::Engine::ResetWorld();
  WebClient& client = WebClient::Instance();
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < kDownloads; ++i) requests.push_back(client.Get(server.Url()));
  for (auto _ : state) {
    client.Poll();
    state.PauseTiming();
    // Finished downloads are replaced outside the timed part to keep eight requests going. The
    // pauses of 2000 iterations add up to at least 1 s, longer than the 512 ms minimum of one
    // download.
    for (auto& r : requests)
      if (r->isDone()) r = client.Get(server.Url());
    std::this_thread::sleep_for(std::chrono::microseconds(500));  // frames are apart; bytes arrive meanwhile
    state.ResumeTiming();
  }
  state.counters["active"] = static_cast<double>(client.ActiveCount());
  // The requests are aborted and polled once more while the server still runs: it was declared
  // first, so it is destroyed last.
  for (auto& r : requests) r->Abort();
  client.Poll();
  tilefall::platform::Engine::ResetWorld();
}
BENCHMARK(BM_PollEightDownloads)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
