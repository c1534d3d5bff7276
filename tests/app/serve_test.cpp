// `tilefall-tools serve` as a developer runs it: it keeps to its port and its
// folder, and answers only the file a request names.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/program_runner.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using testing::RunningProgram;

// The zeroed address leaves the port at 0, which makes bind take whichever port the system has
// free; getsockname then reads that choice back. The probe socket is closed before returning so
// that the host under test can bind the port itself.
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

// Sends `target` exactly as written (no client re-encodes it) and returns the
// whole answer; empty when nothing listens.
std::string RawGet(int port, const std::string& target, const std::string& headers = "",
                   const std::string& method = "GET") {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // A refused connection skips the exchange and leaves the answer empty, which is the sign
  // StartHost polls on.
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n";
    if (send(connection, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      // The request asks for Connection: close, so the end of the answer is the host closing its
      // side: recv then returns 0 and the loop stops, as it does on an error (-1).
      for (ssize_t n; (n = recv(connection, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    }
  }
  close(connection);
  return answer;
}

std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// The value of the answer's header `name` (case as the host writes it); empty when absent.
std::string HeaderValue(const std::string& answer, const std::string& name) {
  // Cut before the blank line so that text in the body cannot pass for a header.
  const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
  // The leading line break ties the name to the start of a line: asking for "Type" does not match
  // inside "Content-Type".
  const std::string key = "\r\n" + name + ": ";
  const size_t at = head.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  // After the last header no line break follows; npos - start is then still a huge count, which
  // substr cuts to the end of the head.
  return head.substr(start, head.find("\r\n", start) - start);
}

// Builds a folder to serve (root) beside one that must stay out of reach (outside), with links
// that cross the border and one that stays within it. The tests tell the files apart by their
// text, so the contents must stay distinct.
class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeTempDir("tilefall-serve");
    root_ = dir_ / "root";
    fs::create_directories(root_ / "inside");
    fs::create_directories(dir_ / "outside");
    std::ofstream(root_ / "a.txt") << "the served file";
    std::ofstream(root_ / "inside" / "b.txt") << "a file below";
    std::ofstream(dir_ / "outside" / "secret.txt") << "not to be served";
    fs::create_symlink(dir_ / "outside" / "secret.txt", root_ / "secret-link.txt");
    fs::create_directory_symlink(dir_ / "outside", root_ / "outside-link");
    fs::create_symlink(root_ / "a.txt", root_ / "inner-link.txt");
    fs::create_directories(root_ / "graph");
    std::ofstream(root_ / "graph" / "me.json") << R"({"id":"7"})";
    fs::create_symlink(dir_ / "outside" / "secret.txt", root_ / "graph" / "leak.json");
    // The length is given because the bytes start with a zero: built from the bare literal, the
    // string would be empty.
    std::ofstream(root_ / "game.wasm", std::ios::binary) << std::string("\0asm\1\0\0\0", 8);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The host on a free port, once it answers.
  std::unique_ptr<RunningProgram> StartHost(int port) {
    // The program needs time to start listening, so a known file is asked for about every 10 ms
    // until something comes back. After 10 s the host is returned all the same, and the test's own
    // checks then fail on the empty answer.
    auto host = std::make_unique<RunningProgram>(
        TILEFALL_TOOLS_PATH, std::vector<std::string>{"serve", "--root", root_.string(), "--port", std::to_string(port)});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (RawGet(port, "/a.txt").empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return host;
  }
  fs::path dir_, root_;
};

TEST_F(ServeTest, AnswersOnlyFilesInsideItsFolderNamedWithoutControlBytes) {
  const int port = FreePort();
  const auto host = StartHost(port);
  struct Case {
    const char* target;
    const char* status;
    const char* body;  // the answer ends with it (empty: any)
  };
  const Case cases[] = {
      {"/a.txt", "HTTP/1.1 200 OK", "the served file"},
      {"/inside/b.txt", "HTTP/1.1 200 OK", "a file below"},
      {"/inner-link.txt", "HTTP/1.1 200 OK", "the served file"},  // a link that stays inside
      {"/a.txt%00.png", "HTTP/1.1 400 Bad Request", ""},
      {"/a.txt%0a", "HTTP/1.1 400 Bad Request", ""},
      {"/secret-link.txt", "HTTP/1.1 404 Not Found", ""},
      {"/outside-link/secret.txt", "HTTP/1.1 404 Not Found", ""},
      {"/../outside/secret.txt", "HTTP/1.1 404 Not Found", ""},
      {"/graph/me", "HTTP/1.1 200 OK", R"({"id":"7"})"},  // a Graph answer is a file of the folder too
      {"/graph/leak", "HTTP/1.1 404 Not Found", ""},
  };
  for (const Case& c : cases) {
    const std::string answer = RawGet(port, c.target);
    EXPECT_EQ(StatusLine(answer), c.status) << c.target;
    // Skips the four bytes that end the headers. For an empty answer npos + 4 wraps to 3 and min
    // brings it down to 0, since substr throws for an offset past the end.
    const std::string body = answer.substr(std::min(answer.size(), answer.find("\r\n\r\n") + 4));
    if (*c.body) {
      EXPECT_EQ(body, c.body) << c.target;
    }
    EXPECT_EQ(body.find("not to be served"), std::string::npos) << c.target;
    // A target such as /a.txt%00.png must not be cut at its decoded zero byte and answered with
    // a.txt's text.
    if (std::string(c.status) != "HTTP/1.1 200 OK") {
      EXPECT_EQ(body.find("the served file"), std::string::npos) << c.target;
    }
  }
}

TEST_F(ServeTest, SendsWebAssemblyAsApplicationWasm) {
  const int port = FreePort();
  const auto host = StartHost(port);
  const std::string answer = RawGet(port, "/game.wasm");
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
  EXPECT_EQ(HeaderValue(answer, "Content-Type"), "application/wasm");
  EXPECT_EQ(HeaderValue(RawGet(port, "/a.txt"), "Content-Type"), "text/plain");
}

// A page on this machine's loopback address, on any port, may read the answers;
// a page anywhere else may not, whatever its origin looks like.
TEST_F(ServeTest, LetsOnlyLoopbackPagesReadItsAnswers) {
  const int port = FreePort();
  const auto host = StartHost(port);
  struct Case {
    const char* origin;
    bool allowed;
  };
  // The port may be absent or as high as 65535, while 0 and 65536 fall just outside the range. A
  // loopback name that merely begins a longer host name does not count, nor does https or a
  // trailing slash.
  const Case cases[] = {
      {"http://127.0.0.1", true},
      {"http://127.0.0.1:8080", true},
      {"http://localhost", true},
      {"http://localhost:65535", true},
      {"https://127.0.0.1:8080", false},
      {"http://127.0.0.1.example.com", false},
      {"http://localhost.example.com:80", false},
      {"http://127.0.0.1:0", false},
      {"http://127.0.0.1:65536", false},
      {"http://127.0.0.1:80/", false},
      {"http://127.0.0.2", false},
      {"http://example.com", false},
      {"null", false},
  };
  for (const Case& c : cases) {
    const std::string origin = std::string("Origin: ") + c.origin + "\r\n";
    for (const char* target : {"/a.txt", "/missing.txt"}) {
      const std::string answer = RawGet(port, target, origin);
      // An allowed origin comes back letter for letter, not as a wildcard; for a refused one
      // HeaderValue must return empty.
      EXPECT_EQ(HeaderValue(answer, "Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin << target;
      // Expected for refused origins too: the answer differs by Origin, so a cache must not hand
      // one page's copy to another.
      EXPECT_EQ(HeaderValue(answer, "Vary"), "Origin") << c.origin << target;
    }
    // A browser's preflight names the method it wants in an OPTIONS request. The status is 204
    // either way, so a refusal shows in the missing Access-Control-Allow headers, not in the
    // status.
    const std::string preflight =
        RawGet(port, "/a.txt", origin + "Access-Control-Request-Method: GET\r\n", "OPTIONS");
    EXPECT_EQ(StatusLine(preflight), "HTTP/1.1 204 No Content") << c.origin;
    EXPECT_EQ(HeaderValue(preflight, "Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
    EXPECT_EQ(HeaderValue(preflight, "Access-Control-Allow-Methods").empty(), !c.allowed) << c.origin;
  }
  // Without an Origin (the desktop game, curl) nothing is added.
  const std::string plain = RawGet(port, "/a.txt");
  EXPECT_EQ(HeaderValue(plain, "Access-Control-Allow-Origin"), "");
  EXPECT_EQ(HeaderValue(plain, "Vary"), "");
}

TEST_F(ServeTest, APortAnotherHostHoldsIsRefusedWithOneLine) {
  const int port = FreePort();
  const auto first = StartHost(port);
  // Without this check a first host that failed to start would leave the port free for the second
  // one.
  ASSERT_EQ(StatusLine(RawGet(port, "/a.txt")), "HTTP/1.1 200 OK");

  const auto second = testing::RunProgram(TILEFALL_TOOLS_PATH,
                                          {"serve", "--root", root_.string(), "--port", std::to_string(port)});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "tilefall-tools serve: cannot listen on 127.0.0.1:" + std::to_string(port) +
                            ": another program is using the port\n");
  // Every request still reaches the first host.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(StatusLine(RawGet(port, "/a.txt")), "HTTP/1.1 200 OK");
}

}  // namespace
}  // namespace tilefall
