/*
 * Answers loopback connections from a bare socket, one at a time, on a single thread. The
 * constructor binds, listens and learns its port before starting that thread, so Url() is valid at
 * once. The destructor sets a flag that the thread checks between connections.
 */
#include "support/raw_http_answer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace tilefall::testing {

struct RawHttpAnswer::State {
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping = false;
  std::thread thread;
};

namespace {

// Reads the request up to the blank line that ends its headers.
void ReadRequest(int connection) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

RawHttpAnswer::RawHttpAnswer(std::string answer) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address asks for port 0, so the system picks a free one, which getsockname reads
  // back.
  bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(s.listener, 16);
  socklen_t length = sizeof address;
  getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &length);
  s.port = ntohs(address.sin_port);
  s.thread = std::thread([&s, answer = std::move(answer)] {
    while (!s.stopping) {
      pollfd ready{s.listener, POLLIN, 0};
      // The 20 ms timeout lets the loop notice the stop flag when no client connects.
      if (poll(&ready, 1, 20) <= 0) continue;
      const int connection = accept(s.listener, nullptr, nullptr);
      if (connection < 0) continue;
      // Closing with unread request bytes could reset the connection and lose the answer.
      ReadRequest(connection);
      send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(connection);
    }
  });
}

RawHttpAnswer::~RawHttpAnswer() {
  state_->stopping = true;
  state_->thread.join();
  // Closed after the join, since the thread still polls this descriptor until it ends.
  close(state_->listener);
}

std::string RawHttpAnswer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

}  // namespace tilefall::testing
