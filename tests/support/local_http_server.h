#pragma once
// A real HTTP server on 127.0.0.1 for download tests: fixed answers, slow answers
// that keep sending, answers that stall after their headers, and error statuses.
// It listens on a free port in its own threads until destroyed.
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace tilefall::testing {

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

  void Serve(const std::string& path, std::string body, int status = 200);
  // Like Serve, as `contentType` and with one extra header line `name: value`.
  void ServeWith(const std::string& path, std::string body, int status, const std::string& contentType,
                 const std::string& name = {}, const std::string& value = {});
  // Announces `announcedBytes`, sends `sentBytes` of them and closes the connection.
  void ServeCutShort(const std::string& path, size_t announcedBytes, size_t sentBytes);
  // Answers the first `failures` requests with `failureStatus`, every later one
  // with `body`.
  void ServeAfterFailures(const std::string& path, std::string body, int failures, int failureStatus = 503);
  // Sends `body` in pieces of `chunkBytes`, one every `intervalMs`, with its length announced.
  void ServeSlowly(const std::string& path, std::string body, size_t chunkBytes, int intervalMs);
  // Announces `announcedBytes`, sends `sentBytes` of them, then sends nothing more
  // until the server stops.
  void ServeStalling(const std::string& path, size_t announcedBytes, size_t sentBytes = 0);

  // Answers multipart POSTs to `path` with `body`, keeping what the last one sent.
  void ServePost(const std::string& path, std::string body, int status = 200);
  struct Posted {
    std::map<std::string, std::string> fields;                                 // text fields
    std::map<std::string, std::pair<std::string, std::string>> files;          // field -> (file name, bytes)
    std::map<std::string, std::string> headers;                                // request headers by name
  };
  // What the last POST to `path` carried (empty when none arrived).
  Posted LastPost(const std::string& path) const;
  // The request headers of the last GET to `path` (served with Serve).
  std::map<std::string, std::string> LastHeaders(const std::string& path) const;

  // How many requests reached `path`.
  int RequestCount(const std::string& path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tilefall::testing
