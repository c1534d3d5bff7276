#pragma once
// Web GET and multipart POST requests: on libcurl's multi interface on the
// desktop (web_request.cpp), on the browser's fetch in a page
// (platform/browser/web_request_fetch.cpp), with the same rules. `WebClient::Get`
// (or `Post`) starts a request
// and returns at once; the client moves every transfer on once per frame from an
// input hook, without ever waiting on the network, so a request's progress, done
// flag, error text and body change only between frames. A "file://" address reads
// the local file instead (the asset cache serves its copies that way).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tilefall::platform {

struct FetchCallbacks;  // the browser form's callbacks

// The body of a multipart form POST: text fields and file fields, in order.
struct WebForm {
  struct Field {
    std::string name;
    std::string value;
  };
  struct File {
    std::string name;      // the form field
    std::string fileName;  // the file name the server is told
    std::string contentType;
    std::string bytes;
  };
  std::vector<Field> fields;
  std::vector<File> files;
};

class WebRequest {
 public:
  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // 0..1: the bytes received over the length the server announced, 1 once done
  // without an error (a failed request keeps the fraction that arrived). A
  // server that announces no length gets a fraction that still grows with every
  // byte, so "no progress" always means "no bytes".
  float downloadProgress() const;
  uint64_t bytesReceived() const { return std::max<uint64_t>(body_.size(), transferredBytes_); }
  // The HTTP status (0 for a local file or before the answer).
  long responseCode() const { return responseCode_; }
  // Empty on success; otherwise what went wrong, e.g. "HTTP/1.1 404 Not Found",
  // "Couldn't connect to server", "Response too large (over 67108864 bytes)",
  // "Response headers too large (over 102400 bytes)", or for a local address
  // "Cannot read file:///etc: not a file".
  const std::string& error() const { return error_; }
  // The body as received (bytes in a string).
  const std::string& text() const { return body_; }
  // Stops the transfer; the request is done with the error "Request aborted".
  void Abort();

 private:
  friend class WebClient;
  friend struct FetchCallbacks;

  std::string url_;
  std::string body_;
  std::string error_;
  std::string statusLine_;
  uint64_t announcedBytes_ = 0;
  // Bytes a transport that hands over the body only once it is whole has received
  // so far (the browser's fetch); 0 where the body grows as bytes arrive.
  uint64_t transferredBytes_ = 0;
  uint64_t maxBytes_ = 0;
  long responseCode_ = 0;
  bool done_ = false;
  bool tooLarge_ = false;
  bool headersTooLarge_ = false;
  bool bodyOverran_ = false;  // more bytes came than the length announced
  bool inHeaders_ = true;     // no blank line yet after the last status line
  uint64_t headerBytes_ = 0;  // of the current answer (a redirect starts anew)
  bool abortRequested_ = false;
  void* easy_ = nullptr;  // the libcurl handle while the transfer runs
  void* headerList_ = nullptr;  // extra request headers, kept until the transfer ends
  void* mime_ = nullptr;        // a POST's form, kept until the transfer ends
  std::string localPath_;  // for "file://" addresses, read on the next poll
};

class WebClient {
 public:
  // The client of this world: made on first use, dropped (transfers aborted) by a
  // world reset.
  static WebClient& Instance();
  WebClient();
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET. Only http, https and file addresses are taken; any other fails at
  // the next poll with "Unsupported address".
  // `headers` are extra request lines such as "Authorization: Bearer ..."; they
  // are never logged.
  std::shared_ptr<WebRequest> Get(const std::string& url, const std::vector<std::string>& headers = {});
  // Starts a multipart form POST (http and https only; a local file address fails).
  std::shared_ptr<WebRequest> Post(const std::string& url, const WebForm& form,
                                   const std::vector<std::string>& headers = {});
  // Moves every transfer on without blocking; finished ones become done. The engine
  // calls it once per frame; tests may call it directly.
  void Poll();
  size_t ActiveCount() const { return active_.size(); }
  // Transfers still running in this world's client; 0 when no client was made.
  // A fast headless run paces itself to the wall clock while this is above 0.
  static size_t PendingCount();

  // A response larger than this fails instead of filling memory (0: no limit).
  void SetMaxResponseBytes(uint64_t bytes) { maxResponseBytes_ = bytes; }
  uint64_t maxResponseBytes() const { return maxResponseBytes_; }
  static constexpr uint64_t kDefaultMaxResponseBytes = 64ull * 1024 * 1024;
  // An answer whose status line and headers together pass this fails.
  static constexpr uint64_t kMaxHeaderBytes = 100 * 1024;

 private:
  std::shared_ptr<WebRequest> Start(const std::string& url, const std::vector<std::string>& headers,
                                    const WebForm* form);
  void ReadLocalFile(WebRequest& request);
  void Finish(WebRequest& request, int curlCode);
  void Detach(WebRequest& request);

  void* multi_ = nullptr;
  uint64_t hookId_ = 0;
  uint64_t maxResponseBytes_ = kDefaultMaxResponseBytes;
  std::vector<std::shared_ptr<WebRequest>> active_;
};

}  // namespace tilefall::platform
