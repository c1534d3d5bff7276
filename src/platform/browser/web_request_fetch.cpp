// The browser form of web requests (in a page it replaces the desktop's
// platform/web/web_request.cpp): each request is one emscripten_fetch held in
// memory, with the rules of the desktop form. The browser calls back between
// frames (the page runs one thread), so a request changes only between frames,
// as it does on the desktop. Progress counts the bytes received before the body
// is handed over whole; an answer over the size cap is stopped as soon as its
// announced length or its bytes pass the cap; a failed answer keeps no body, so
// the caller's atomic write never sees part of a file. Redirects, decoding and
// an answer cut short are the browser's: a cut answer is a network error.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine.h"
#include "platform/singleton.h"
#include "platform/web/web_request.h"

namespace tilefall::platform {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// What a fetch needs kept until it ends: its header pairs and a POST's body.
struct FetchParts {
  std::vector<std::string> headerText;  // name, value, name, value, ...
  std::vector<const char*> headers;     // pointers into headerText, ending in nullptr
  std::string body;
};

// "Name: value" lines as the name/value pairs fetch takes; a line without a colon is left out.
void SplitHeaders(const std::vector<std::string>& lines, FetchParts& parts) {
  for (const auto& line : lines) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    parts.headerText.push_back(line.substr(0, colon));
    const size_t value = line.find_first_not_of(' ', colon + 1);
    parts.headerText.push_back(value == std::string::npos ? "" : line.substr(value));
  }
  for (const auto& text : parts.headerText) parts.headers.push_back(text.c_str());
  parts.headers.push_back(nullptr);
}

// A multipart/form-data body with a boundary that none of its parts contains.
std::string MultipartBody(const WebForm& form, std::string& boundary) {
  boundary = "----tilefall-form";
  const auto occurs = [&form](const std::string& b) {
    for (const auto& f : form.fields)
      if (f.value.find(b) != std::string::npos) return true;
    for (const auto& f : form.files)
      if (f.bytes.find(b) != std::string::npos) return true;
    return false;
  };
  for (int n = 0; occurs(boundary); ++n) boundary = "----tilefall-form-" + std::to_string(n);
  std::string body;
  for (const auto& field : form.fields)
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field.name + "\"\r\n\r\n" +
            field.value + "\r\n";
  for (const auto& file : form.files) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + file.name + "\"; filename=\"" +
            file.fileName + "\"\r\n";
    if (!file.contentType.empty()) body += "Content-Type: " + file.contentType + "\r\n";
    body += "\r\n" + file.bytes + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return body;
}

WebRequest* Owner(emscripten_fetch_t* fetch) { return static_cast<WebRequest*>(fetch->userData); }

// Ends a fetch and frees it. This emscripten's emscripten_fetch_close frees the
// fetch without stopping its transfer, whose handlers would then write into the
// freed memory: the transfer is stopped first (no handler runs after the abort
// returns), then the fetch is closed.
void CloseFetch(emscripten_fetch_t* fetch) {
  fetch->userData = nullptr;  // closing calls back once more for a fetch in flight
  EM_ASM({
    var xhr = typeof Fetch !== "undefined" && Fetch.xhrs ? Fetch.xhrs[$0 - 1] : null;
    if (xhr) xhr.abort();
  }, fetch->id);
  emscripten_fetch_close(fetch);
}

}  // namespace

// The fetch's callbacks: WebRequest's friend WebClient reaches its members.
struct FetchCallbacks {
  static void OnProgress(emscripten_fetch_t* fetch) {
    WebRequest* request = Owner(fetch);
    if (!request || request->done_) return;
    request->transferredBytes_ = fetch->dataOffset + fetch->numBytes;
    request->announcedBytes_ = fetch->totalBytes;
    if (request->maxBytes_ > 0 &&
        (request->transferredBytes_ > request->maxBytes_ || request->announcedBytes_ > request->maxBytes_)) {
      request->tooLarge_ = true;
      Stop(*request, fetch);
    }
  }

  static void OnSuccess(emscripten_fetch_t* fetch) {
    WebRequest* request = Owner(fetch);
    if (!request) return;
    request->responseCode_ = fetch->status;
    if (request->maxBytes_ > 0 && fetch->numBytes > request->maxBytes_) {
      request->tooLarge_ = true;
    } else {
      request->body_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    Stop(*request, fetch);
  }

  static void OnError(emscripten_fetch_t* fetch) {
    WebRequest* request = Owner(fetch);
    if (!request) return;
    request->responseCode_ = fetch->status;
    if (fetch->status > 0 && fetch->statusText[0])
      request->statusLine_ = "HTTP " + std::to_string(fetch->status) + " " + fetch->statusText;
    Stop(*request, fetch);
  }

  // Ends the request: its error from what happened, the fetch closed.
  static void Stop(WebRequest& request, emscripten_fetch_t* fetch) {
    if (request.tooLarge_) {
      request.error_ = "Response too large (over " + std::to_string(request.maxBytes_) + " bytes)";
    } else if (request.responseCode_ == 0) {
      // The browser tells a page nothing more of a refused, unreachable or cut connection.
      request.error_ = "Couldn't connect to server";
    } else if (request.responseCode_ < 200 || request.responseCode_ >= 300) {
      request.error_ =
          request.statusLine_.empty() ? "HTTP " + std::to_string(request.responseCode_) : request.statusLine_;
    }
    if (!request.error_.empty()) request.body_.clear();
    request.done_ = true;
    request.easy_ = nullptr;
    CloseFetch(fetch);
    delete static_cast<FetchParts*>(request.mime_);
    request.mime_ = nullptr;
  }
};

// --- WebClient ---

WebClient::WebClient() { hookId_ = Engine::Instance().AddHook(FrameStage::Input, [this] { Poll(); }); }

WebClient::~WebClient() {
  Engine::Instance().RemoveHook(hookId_);
  for (auto& request : active_) {
    if (!request->done_) {
      request->done_ = true;
      request->error_ = "Request aborted";
    }
    Detach(*request);
  }
}

std::shared_ptr<WebRequest> WebClient::Start(const std::string& url, const std::vector<std::string>& headers,
                                             const WebForm* form) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = url;
  request->maxBytes_ = maxResponseBytes_;
  active_.push_back(request);
  if (!form && StartsWith(url, "file://")) {
    request->localPath_ = url.substr(7);
    return request;
  }
  if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) return request;  // refused at the next poll

  auto* parts = new FetchParts;
  std::vector<std::string> lines = headers;
  if (form) {
    std::string boundary;
    parts->body = MultipartBody(*form, boundary);
    lines.push_back("Content-Type: multipart/form-data; boundary=" + boundary);
  }
  SplitHeaders(lines, *parts);
  request->mime_ = parts;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, form ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = request.get();
  attr.onsuccess = FetchCallbacks::OnSuccess;
  attr.onerror = FetchCallbacks::OnError;
  attr.onprogress = FetchCallbacks::OnProgress;
  attr.requestHeaders = parts->headers.size() > 1 ? parts->headers.data() : nullptr;
  if (form) {
    attr.requestData = parts->body.data();
    attr.requestDataSize = parts->body.size();
  }
  // No time-out here: the caller stops a request that makes no progress for too long.
  request->easy_ = emscripten_fetch(&attr, url.c_str());
  return request;
}

void WebClient::Poll() {
  for (auto& request : active_) {
    if (request->abortRequested_) {
      Detach(*request);
    } else if (!request->localPath_.empty()) {
      ReadLocalFile(*request);
    } else if (!request->easy_ && !request->done_) {
      request->done_ = true;
      request->error_ = "Unsupported address";
    }
  }
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& r) { return r->done_ && !r->easy_; }),
                active_.end());
}

void WebClient::Finish(WebRequest&, int) {}

void WebClient::Detach(WebRequest& request) {
  if (!request.easy_) return;
  auto* fetch = static_cast<emscripten_fetch_t*>(request.easy_);
  request.easy_ = nullptr;
  CloseFetch(fetch);  // an aborted request keeps the error it was given
  delete static_cast<FetchParts*>(request.mime_);
  request.mime_ = nullptr;
}

}  // namespace tilefall::platform
#endif
