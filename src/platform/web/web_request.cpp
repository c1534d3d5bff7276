// The desktop form, on libcurl; a page uses platform/browser/web_request_fetch.cpp.
#ifndef __EMSCRIPTEN__
#include "platform/web/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/engine.h"
#include "platform/singleton.h"

namespace tilefall::platform {

namespace {

constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutSeconds = 15;

void InitCurlOnce() {
  static const bool initialised = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)initialised;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string TrimLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

// --- WebClient ---

WebClient::WebClient() {
  // libcurl's global set-up has to come before the first handle is made; the static inside makes
  // later clients skip it.
  InitCurlOnce();
  multi_ = curl_multi_init();
  hookId_ = Engine::Instance().AddHook(FrameStage::Input, [this] { Poll(); });
}

WebClient::~WebClient() {
  // The hook captures this client, so it goes first; no frame can then poll a client being torn
  // down.
  Engine::Instance().RemoveHook(hookId_);
  for (auto& request : active_) {
    if (!request->done_) {
      // Callers may still hold the request after the client is gone, so it must end as done with
      // an error instead of looking pending forever. One already aborted keeps its error and only
      // needs its handle released.
      request->done_ = true;
      request->error_ = "Request aborted";
    }
    Detach(*request);
  }
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebRequest> WebClient::Start(const std::string& url, const std::vector<std::string>& headers,
                                             const WebForm* form) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = url;
  // The limit is copied here, so changing it on the client affects only requests started later.
  request->maxBytes_ = maxResponseBytes_;
  // This shared reference keeps the request alive while libcurl holds the raw pointers set below,
  // even if the caller drops its own.
  active_.push_back(request);
  if (!form && StartsWith(url, "file://")) {
    request->localPath_ = url.substr(7);
    return request;
  }
  if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) return request;  // refused at the next poll

  CURL* easy = curl_easy_init();
  request->easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Lets Poll find the request again from the handle that libcurl reports as finished.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  // libcurl stops at the announced length and only mentions bytes past it in its
  // running commentary: that is where a body longer than announced shows.
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(easy, CURLOPT_DEBUGDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, +[](CURL*, curl_infotype type, char* data, size_t size, void* user) -> int {
    if (type == CURLINFO_TEXT && std::string_view(data, size).find("Excess found") != std::string_view::npos)
      static_cast<WebRequest*>(user)->bodyOverran_ = true;
    return 0;
  });
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Redirects stay on the web: an address from a table never reaches a local file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // Keeps libcurl from using signals for its time-outs, which would act on the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto& r = *static_cast<WebRequest*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit: with a limit of 100 and 90
    // bytes held, a chunk of 10 is taken and one of 11 ends the transfer.
    if (r.maxBytes_ > 0 && r.body_.size() + n > r.maxBytes_) {
      r.tooLarge_ = true;
      return 0;  // makes libcurl stop the transfer with a write error
    }
    r.body_.append(data, n);
    return n;
  });
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto& r = *static_cast<WebRequest*>(user);
    std::string line(data, size * count);
    // A status line opens a new answer, after a redirect for instance, so everything gathered for
    // the previous one is reset. The size limit therefore applies to each answer: two of 60000
    // header bytes each both pass.
    if (StartsWith(line, "HTTP/")) {
      r.statusLine_ = TrimLineEnd(line);
      r.body_.clear();  // a redirect's body is not the answer
      r.headerBytes_ = 0;
      r.bodyOverran_ = false;
      r.inHeaders_ = true;
    } else if (line == "\r\n" || line == "\n") {
      r.inHeaders_ = false;
    }
    r.headerBytes_ += line.size();
    if (r.headerBytes_ > kMaxHeaderBytes) {
      r.headersTooLarge_ = true;
      return 0;  // makes libcurl stop the transfer
    }
    return size * count;
  });
  if (!headers.empty()) {
    curl_slist* list = nullptr;
    // libcurl copies each line into the list but not the list itself, so the request keeps it
    // until Detach.
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    request->headerList_ = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
  }
  if (form) {
    curl_mime* mime = curl_mime_init(easy);
    for (const auto& field : form->fields) {
      curl_mimepart* part = curl_mime_addpart(mime);
      curl_mime_name(part, field.name.c_str());
      // The value is copied into the part, as are the file bytes below, so the caller's form need
      // not outlive this call.
      curl_mime_data(part, field.value.data(), field.value.size());
    }
    for (const auto& file : form->files) {
      curl_mimepart* part = curl_mime_addpart(mime);
      curl_mime_name(part, file.name.c_str());
      curl_mime_filename(part, file.fileName.c_str());
      if (!file.contentType.empty()) curl_mime_type(part, file.contentType.c_str());
      curl_mime_data(part, file.bytes.data(), file.bytes.size());
    }
    request->mime_ = mime;
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  // Under way now (resolving, connecting), not from the next frame's poll; what
  // it brings is still taken in at a poll.
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  return request;
}

void WebClient::Poll() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& request : active_) {
    // Comes first because an abort only sets flags: the handle is released here, and an aborted
    // local read never opens its file.
    if (request->abortRequested_) {
      Detach(*request);
    } else if (!request->localPath_.empty()) {
      ReadLocalFile(*request);
    } else if (!request->easy_ && !request->done_) {
      // Neither a handle nor a local path means that Start refused the address. Failing here and
      // not in Start keeps the result arriving at a poll, like that of other requests.
      request->done_ = true;
      request->error_ = "Unsupported address";
    }
  }

  int running = 0;
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebRequest* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&owner));
    // The result is passed by value because Finish removes the handle, after which libcurl's
    // message is no longer valid.
    if (owner) Finish(*owner, message->data.result);
  }
  for (auto& request : active_) {
    if (request->done_ || !request->easy_) continue;
    curl_off_t length = -1;
    curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // An unknown length is reported as -1 and stored as 0, which makes downloadProgress use its
    // curve for unannounced lengths.
    request->announcedBytes_ = length > 0 ? static_cast<uint64_t>(length) : 0;
  }
  // Only requests that are done and hold no handle leave the list, so an aborted one still counts
  // as active until the next poll. Callers keep reading the result through their own reference.
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& r) { return r->done_ && !r->easy_; }),
                active_.end());
}

void WebClient::Finish(WebRequest& request, int curlCode) {
  auto* easy = static_cast<CURL*>(request.easy_);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
  curl_off_t announced = -1, received = 0;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
  // The callbacks' own flags are tested before the curl code, since stopping a transfer from a
  // callback yields only a general write error that would hide the reason.
  if (request.tooLarge_) {
    request.error_ = "Response too large (over " + std::to_string(request.maxBytes_) + " bytes)";
  } else if (request.headersTooLarge_ || (curlCode == CURLE_OUT_OF_MEMORY && request.inHeaders_)) {
    // libcurl refuses a single header line longer than its own buffer before the
    // header callback sees it, and calls that "Out of memory".
    request.error_ = "Response headers too large (over " + std::to_string(kMaxHeaderBytes) + " bytes)";
  } else if (curlCode == CURLE_OK && announced >= 0 && received != announced) {
    // With 1000 bytes announced and 800 received this reads "800 of the 1000 bytes announced". A
    // length of -1 means none was announced and skips the check.
    request.error_ = "Response cut short (" + std::to_string(received) + " of the " + std::to_string(announced) +
                     " bytes announced)";
  } else if (curlCode == CURLE_OK && request.bodyOverran_) {
    request.error_ = "Response longer than the " + std::to_string(announced) + " bytes announced";
  } else if (curlCode != CURLE_OK) {
    request.error_ = curl_easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (request.responseCode_ >= 400) {
    // To libcurl an HTTP error status is still a completed transfer, so it is turned into an error
    // here.
    request.error_ = request.statusLine_.empty() ? "HTTP " + std::to_string(request.responseCode_)
                                                 : request.statusLine_;
  }
  // A failed request exposes no body, so a server's error page cannot be taken for the content
  // asked for.
  if (!request.error_.empty()) request.body_.clear();
  request.done_ = true;
  Detach(request);
}

void WebClient::Detach(WebRequest& request) {
  // Makes a repeated call harmless, and covers local and refused requests, which have no handle.
  if (!request.easy_) return;
  auto* easy = static_cast<CURL*>(request.easy_);
  // The order matters: the handle leaves the multi handle before it is destroyed, and the form and
  // header list are freed only once no handle refers to them.
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
  curl_easy_cleanup(easy);
  request.easy_ = nullptr;
  curl_mime_free(static_cast<curl_mime*>(request.mime_));
  request.mime_ = nullptr;
  curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
  request.headerList_ = nullptr;
}

}  // namespace tilefall::platform
#endif
