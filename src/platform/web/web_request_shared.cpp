// The parts of web requests that are the same on the desktop (libcurl,
// web_request.cpp) and in a page (the browser's fetch, web_request_fetch.cpp):
// progress, aborting, the client's entry points and reading a local file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/singleton.h"
#include "platform/web/web_request.h"

namespace tilefall::platform {

float WebRequest::downloadProgress() const {
  // Whole once it arrived; a failed request tells what arrived of it.
  if (done_ && error_.empty()) return 1.0f;
  const double received = static_cast<double>(bytesReceived());
  if (announcedBytes_ > 0) return static_cast<float>(std::min(0.999, received / static_cast<double>(announcedBytes_)));
  // No announced length: half way at 1 MB, always below 1 until done.
  return static_cast<float>(received / (received + 1024.0 * 1024.0));
}

void WebRequest::Abort() {
  if (done_) return;
  abortRequested_ = true;
  done_ = true;
  error_ = "Request aborted";
}

WebClient& WebClient::Instance() { return Singleton<WebClient>::Instance(); }

size_t WebClient::PendingCount() {
  return Singleton<WebClient>::IsInstanceValid() ? Singleton<WebClient>::Instance().ActiveCount() : 0;
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, const std::vector<std::string>& headers) {
  return Start(url, headers, nullptr);
}

std::shared_ptr<WebRequest> WebClient::Post(const std::string& url, const WebForm& form,
                                            const std::vector<std::string>& headers) {
  return Start(url, headers, &form);
}

void WebClient::ReadLocalFile(WebRequest& request) {
  const std::string path = std::move(request.localPath_);
  request.localPath_.clear();
  request.done_ = true;
  // A folder opens like a file and reads as nothing: it is never a download.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    request.error_ = "Cannot read " + request.url_ + (std::filesystem::exists(path, ec) ? ": not a file" : "");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    request.error_ = "Cannot read " + request.url_;
    return;
  }
  request.body_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    request.body_.clear();
    request.error_ = "Cannot read " + request.url_;
  }
}

}  // namespace tilefall::platform
