/*
 * Runs an httplib server on a loopback port and registers handlers that answer a path whole, in
 * pieces, cut short, after failures or not at all. Every handler first counts its request in the
 * shared State, and some also keep what the request carried. Handlers run on the server's threads
 * while the test reads the counts and copies from its own, so the maps are reached under one
 * mutex. The destructor raises a flag that the slow handlers poll, then stops the server and joins
 * its thread.
 */
#include "support/local_http_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace tilefall::testing {

// Handlers and the listening thread hold a raw pointer to this object, so it has to outlive both;
// the destructor joins the thread before state_ is freed.
struct LocalHttpServer::State {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<bool> stopping = false;
  // Guards counts, posts and getHeaders. It is not recursive, so Count and CountOf must not be
  // called with it held.
  mutable std::mutex mutex;
  std::map<std::string, int> counts;
  std::map<std::string, LocalHttpServer::Posted> posts;
  std::map<std::string, std::map<std::string, std::string>> getHeaders;

  void Count(const std::string& path) {
    std::lock_guard lock(mutex);
    ++counts[path];
  }
  int CountOf(const std::string& path) const {
    std::lock_guard lock(mutex);
    const auto it = counts.find(path);
    return it == counts.end() ? 0 : it->second;
  }
  // Sleeps in short steps; false when the server is stopping.
  bool Pause(int ms) {
    // The steady clock keeps the wait unaffected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (stopping) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !stopping;
  }
};

LocalHttpServer::LocalHttpServer() : state_(std::make_unique<State>()) {
  // Binding before the thread starts means the port is known by the time Url() can be called. The
  // constructor then waits until the server reports that it is running, so a test's first request
  // finds it listening.
  state_->port = state_->server.bind_to_any_port("127.0.0.1");
  state_->thread = std::thread([s = state_.get()] { s->server.listen_after_bind(); });
  while (!state_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  // Set before the server is stopped, so a handler waiting in Pause gives up within about one 2 ms
  // step and the join below does not have to sit out a long interval or an endless stall.
  state_->stopping = true;
  state_->server.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

void LocalHttpServer::Serve(const std::string& path, std::string body, int status) {
  state_->server.Get(path, [s = state_.get(), path, body, status](const httplib::Request& req, httplib::Response& res) {
    s->Count(path);
    {
      std::lock_guard lock(s->mutex);
      auto& headers = s->getHeaders[path];
      // Drops the headers of the previous request, so one that was sent only then does not linger.
      // A name repeated within a request keeps its last value, and lookup in this plain map is
      // case-sensitive, unlike in httplib's own.
      headers.clear();
      for (const auto& [name, value] : req.headers) headers[name] = value;
    }
    res.status = status;
    res.set_content(body, "application/octet-stream");
  });
}

void LocalHttpServer::ServeWith(const std::string& path, std::string body, int status, const std::string& contentType,
                                const std::string& name, const std::string& value) {
  state_->server.Get(path, [s = state_.get(), path, body, status, contentType, name, value](const httplib::Request&,
                                                                                          httplib::Response& res) {
    s->Count(path);
    res.status = status;
    // An empty name, the default, means no extra header.
    if (!name.empty()) res.set_header(name.c_str(), value);
    res.set_content(body, contentType.c_str());
  });
}

void LocalHttpServer::ServeCutShort(const std::string& path, size_t announcedBytes, size_t sentBytes) {
  state_->server.Get(path, [s = state_.get(), path, announcedBytes, sentBytes](const httplib::Request&,
                                                                               httplib::Response& res) {
    s->Count(path);
    // The announced size becomes the Content-Length, and httplib keeps calling the provider with
    // the offset reached so far. With 100 bytes announced and 40 to send, the call at offset 0
    // writes 40 bytes and the call at offset 40 returns false, leaving the client 60 short. With 0
    // to send, the first call already ends the answer.
    res.set_content_provider(announcedBytes, "application/octet-stream",
                             [sentBytes](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= sentBytes) return false;  // closes the connection
                               const std::string part(sentBytes - offset, 'x');
                               sink.write(part.data(), part.size());
                               return true;
                             });
  });
}

void LocalHttpServer::ServeAfterFailures(const std::string& path, std::string body, int failures, int failureStatus) {
  state_->server.Get(path, [s = state_.get(), path, body, failures, failureStatus](const httplib::Request&,
                                                                                   httplib::Response& res) {
    s->Count(path);
    // The request has already been counted, so the first one reads 1. With failures = 2, requests
    // 1 and 2 fail and request 3 gets the body; with 0, none fails.
    if (s->CountOf(path) <= failures) {
      res.status = failureStatus;
      res.set_content("failure " + std::to_string(s->CountOf(path)), "text/plain");
      return;
    }
    res.set_content(body, "application/octet-stream");
  });
}

void LocalHttpServer::ServeSlowly(const std::string& path, std::string body, size_t chunkBytes, int intervalMs) {
  state_->server.Get(path, [s = state_.get(), path, body, chunkBytes, intervalMs](const httplib::Request&,
                                                                                  httplib::Response& res) {
    s->Count(path);
    res.set_content_provider(body.size(), "application/octet-stream",
                             [s, body, chunkBytes, intervalMs](size_t offset, size_t, httplib::DataSink& sink) {
                               // The first piece goes out at once; the pause comes before each
                               // later one. False from Pause means the server is stopping, which
                               // ends the answer early.
                               if (offset > 0 && !s->Pause(intervalMs)) return false;
                               // The last piece is cut to what remains: 10 bytes in chunks of 4 go
                               // out as 4, 4 and 2. chunkBytes must be above 0, since it is what
                               // moves the offset forward.
                               const size_t n = std::min(chunkBytes, body.size() - offset);
                               sink.write(body.data() + offset, n);
                               return true;
                             });
  });
}

void LocalHttpServer::ServeStalling(const std::string& path, size_t announcedBytes, size_t sentBytes) {
  state_->server.Get(path, [s = state_.get(), path, announcedBytes, sentBytes](const httplib::Request&,
                                                                               httplib::Response& res) {
    s->Count(path);
    res.set_content_provider(announcedBytes, "application/octet-stream",
                             [s, sentBytes](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset < sentBytes) {
                                 const std::string part(sentBytes - offset, 'x');
                                 sink.write(part.data(), part.size());
                                 return true;
                               }
                               // Holds the connection open without sending, in waits short enough
                               // to notice the stop flag; only then does the provider return
                               // false.
                               while (s->Pause(20)) {
                               }
                               return false;
                             });
  });
}

void LocalHttpServer::ServePost(const std::string& path, std::string body, int status) {
  state_->server.Post(path, [s = state_.get(), path, body, status](const httplib::Request& req, httplib::Response& res) {
    s->Count(path);
    Posted posted;
    for (const auto& [name, file] : req.files) {
      // A part without a file name is a text field; one with a file name is kept as an upload
      // together with that name. A repeated part name keeps its last content.
      if (file.filename.empty())
        posted.fields[name] = file.content;
      else
        posted.files[name] = {file.filename, file.content};
    }
    for (const auto& [name, value] : req.headers) posted.headers[name] = value;
    {
      // The record is built outside the lock and moved in whole, so LastPost sees either the
      // previous request or this one, never a mixture.
      std::lock_guard lock(s->mutex);
      s->posts[path] = std::move(posted);
    }
    res.status = status;
    res.set_content(body, "application/json");
  });
}

// Returns a copy made under the lock, because a handler may replace the stored record at any
// moment.
LocalHttpServer::Posted LocalHttpServer::LastPost(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->posts.find(path);
  return it == state_->posts.end() ? Posted{} : it->second;
}

// Only handlers registered by Serve store headers; a path set up by another method gives an empty
// map.
std::map<std::string, std::string> LocalHttpServer::LastHeaders(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->getHeaders.find(path);
  return it == state_->getHeaders.end() ? std::map<std::string, std::string>{} : it->second;
}

// GETs and POSTs to the same path share one count, which rises when the handler starts, so answers
// that fail or break off are included.
int LocalHttpServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->counts.find(path);
  return it == state_->counts.end() ? 0 : it->second;
}

}  // namespace tilefall::testing
