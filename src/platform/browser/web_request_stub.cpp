// Web requests in the page until the fetch-based client takes this file's place:
// every request ends at the next poll with an error, so callers take their
// failure path (retry buttons, the packed defaults) and nothing waits forever.
#include <algorithm>

#include "platform/engine.h"
#include "platform/singleton.h"
#include "platform/web/web_request.h"

namespace tilefall::platform {

float WebRequest::downloadProgress() const {
  // Only a finished request without an error reports 1; a failed one falls through to the
  // estimates below.
  if (done_ && error_.empty()) return 1.0f;
  const double received = static_cast<double>(body_.size());
  // Capped so that a full body on a request not yet done stays below 1.
  if (announcedBytes_ > 0) return static_cast<float>(std::min(0.999, received / static_cast<double>(announcedBytes_)));
  // With no announced length the value creeps towards 1: 1 MiB received gives 0.5, 3 MiB gives
  // 0.75.
  return static_cast<float>(received / (received + 1024.0 * 1024.0));
}

void WebRequest::Abort() {
  // A request that has ended keeps its result.
  if (done_) return;
  abortRequested_ = true;
  done_ = true;
  error_ = "Request aborted";
}

WebClient& WebClient::Instance() { return Singleton<WebClient>::Instance(); }

size_t WebClient::PendingCount() {
  // Checks for an instance first, so with none the count is 0 without calling Instance().
  return Singleton<WebClient>::IsInstanceValid() ? Singleton<WebClient>::Instance().ActiveCount() : 0;
}

WebClient::WebClient() { hookId_ = Engine::Instance().AddHook(FrameStage::Input, [this] { Poll(); }); }

WebClient::~WebClient() {
  // The hook captures this, so it must go before the client does.
  Engine::Instance().RemoveHook(hookId_);
  // Callers share ownership and may outlive the client; this leaves them an ended request.
  for (auto& request : active_) request->Abort();
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, const std::vector<std::string>& headers) {
  return Start(url, headers, nullptr);
}

std::shared_ptr<WebRequest> WebClient::Post(const std::string& url, const WebForm& form,
                                            const std::vector<std::string>& headers) {
  return Start(url, headers, &form);
}

// Returns the request still unfinished; Poll ends it in the Input stage.
std::shared_ptr<WebRequest> WebClient::Start(const std::string& url, const std::vector<std::string>&,
                                             const WebForm*) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = url;
  active_.push_back(request);
  return request;
}

void WebClient::Poll() {
  for (auto& request : active_) Finish(*request, 0);
  active_.clear();
}

void WebClient::ReadLocalFile(WebRequest&) {}

void WebClient::Finish(WebRequest& request, int) {
  // Keeps the error that Abort set before this poll.
  if (request.done_) return;
  request.done_ = true;
  request.error_ = "Web requests are not available in this build";
}

void WebClient::Detach(WebRequest&) {}

}  // namespace tilefall::platform
