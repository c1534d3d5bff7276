/*
 * Serves login and Graph requests over HTTP when a graph host is set, and otherwise queues them
 * until AnswerLogin or AnswerGraph supplies the result. Track holds running HTTP requests and an
 * engine hook polls them; their handlers build a SocialResult and pass it to the caller. Both
 * login routes add the requested permissions to token_, whose token string later goes into the
 * header of Graph requests over HTTP. App events are kept in memory and also appended to a
 * JSON-lines file.
 */
#include "services/social/social_sdk.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/config/deployment_settings.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/files_changed.h"
#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/json_parse.h"

namespace tilefall {
namespace {

// Leaves exactly one slash at the joint: "host/" and "/me" give "host/me", as do "host" and "me".
std::string JoinPath(std::string base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return base + "/" + std::string(path);
}

std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const auto& item : items) joined += (joined.empty() ? "" : ",") + item;
  return joined;
}

// Permission names travel in an address: keep to the characters they are made of.
bool PlainWord(const std::string& word) {
  // The unsigned parameter matters: std::isalnum is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

}  // namespace

SocialSdk::~SocialSdk() {
  // The hook's function captures this object, so it must not outlive it. An id of zero means no
  // hook was added.
  if (hookId_) platform::Engine::Instance().RemoveHook(hookId_);
}

// The address decides the route of later requests: an empty one sends them to the queues. Requests
// already in flight are not touched.
void SocialSdk::ConnectToGraphHost(std::string baseUrl) { graphHost_ = std::move(baseUrl); }

void SocialSdk::ConnectToDeploymentHost() { ConnectToGraphHost(DeploymentSettings::Instance().socialGraphUrl); }

void SocialSdk::Track(std::shared_ptr<platform::WebRequest> request,
                      std::function<void(const platform::WebRequest&)> done) {
  // The shared pointer keeps the request alive until it is polled as done. The hook is added with
  // the first request and then reused.
  inFlight_.push_back(InFlight{std::move(request), std::move(done)});
  if (!hookId_)
    hookId_ = platform::Engine::Instance().AddHook(platform::FrameStage::LateWork, [this] { PollInFlight(); });
}

void SocialSdk::PollInFlight() {
  // Answers are handed over outside the loop: a handler may start new requests.
  std::vector<InFlight> finished;
  // Finished entries are collected in the order they were started, so answers that complete by the
  // same poll are handed over in that order.
  for (auto it = inFlight_.begin(); it != inFlight_.end();) {
    if (it->request->isDone()) {
      finished.push_back(std::move(*it));
      it = inFlight_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& f : finished)
    if (f.done) f.done(*f.request);
}

void SocialSdk::LoginOverHttp(const std::vector<std::string>& permissions, SocialCallback callback) {
  // One unfit name refuses the whole login before anything is sent. A name such as "a&b" would
  // otherwise split the query; here it gives an error result at once and leaves token_ alone.
  for (const auto& permission : permissions) {
    if (!PlainWord(permission)) {
      if (callback) callback(std::make_shared<SocialResult>(SocialResult{"Unknown permission", false, ""}));
      return;
    }
  }
  const std::string url = JoinPath(graphHost_, "oauth/access_token") + "?app_id=" +
                          DeploymentSettings::Instance().socialAppId + "&permissions=" + Joined(permissions);
  Track(platform::WebClient::Instance().Get(url),
        [this, permissions, callback = std::move(callback)](const platform::WebRequest& request) {
          auto result = std::make_shared<SocialResult>();
          if (!request.error().empty()) {
            result->error = request.error();
          } else {
            const nlohmann::json answer = platform::ParseJsonOrDiscarded(request.text());
            if (!answer.is_object()) {
              result->error = "Login answer is not a JSON object";
            } else if (answer.value("cancelled", false)) {
              result->cancelled = true;
              result->rawResult = R"({"cancelled":true})";
            } else if (!answer.contains("access_token") || !answer["access_token"].is_string() ||
                       !answer.contains("user_id") || !answer["user_id"].is_string()) {
              result->error = "Login answer without access_token or user_id";
            } else {
              // Starts from the current token so earlier permissions survive: a login for "email"
              // followed by one for "publish_actions" leaves both, in that order. The user id and
              // token text are replaced. The permissions come from the request, not from the
              // answer.
              SocialAccessToken token = token_.value_or(SocialAccessToken{});
              token.userId = answer["user_id"].get<std::string>();
              token.tokenString = answer["access_token"].get<std::string>();
              for (const auto& permission : permissions)
                if (std::find(token.permissions.begin(), token.permissions.end(), permission) == token.permissions.end())
                  token.permissions.push_back(permission);
              token_ = std::move(token);
              // What the game sees of the answer: never the token itself.
              nlohmann::ordered_json seen;
              // This text also marks success: FacebookManager reports an empty rawResult as -1.
              seen["user_id"] = token_->userId;
              seen["granted_permissions"] = token_->permissions;
              result->rawResult = seen.dump();
            }
          }
          if (callback) callback(std::move(result));
        });
}

void SocialSdk::GraphOverHttp(const std::string& path, HttpMethod method, SocialCallback callback,
                              const std::optional<SocialForm>& form) {
  std::vector<std::string> headers;
  // Without a token text the request goes out with no authorization header.
  if (token_ && !token_->tokenString.empty()) headers.push_back("Authorization: Bearer " + token_->tokenString);
  const std::string url = JoinPath(graphHost_, path);
  std::shared_ptr<platform::WebRequest> request;
  if (method == HttpMethod::POST) {
    platform::WebForm body;
    // The form is used for POST only; the GET branch ignores it.
    if (form) {
      for (const auto& [name, value] : form->fields) body.fields.push_back({name, value});
      for (const auto& file : form->files) {
        // The match is case-sensitive and needs a character before the ending: "a.png" is sent as
        // image/png, while "a.PNG" and ".png" go as plain bytes.
        const bool png = file.fileName.size() > 4 && file.fileName.ends_with(".png");
        body.files.push_back({file.field, file.fileName, png ? "image/png" : "application/octet-stream",
                              std::string(file.bytes.begin(), file.bytes.end())});
      }
    }
    request = platform::WebClient::Instance().Post(url, body, headers);
  } else {
    request = platform::WebClient::Instance().Get(url, headers);
  }
  Track(std::move(request), [callback = std::move(callback)](const platform::WebRequest& done) {
    auto result = std::make_shared<SocialResult>();
    // Error and body are both passed on, so a failed request can still carry text. The cancelled
    // flag is not set on this route.
    result->error = done.error();
    result->rawResult = done.text();
    if (callback) callback(std::move(result));
  });
}

// Gives the user id and the permissions as one comma-separated text, such as
// "email,publish_actions", and leaves out the token text. FacebookManager searches this form for
// the publish permission, so its layout matters there.
std::string SocialAccessToken::ToJson() const {
  std::string joined;
  for (const auto& permission : permissions) {
    if (!joined.empty()) joined += ',';
    joined += permission;
  }
  nlohmann::ordered_json json;
  json["user_id"] = userId;
  json["permissions"] = joined;
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A second call before completion replaces the waiting callback. With completeInitAtOnce_ set, the
// callback runs before this method returns.
void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) {
  pendingInit_ = std::move(onInitComplete);
  initPending_ = true;
  if (completeInitAtOnce_) CompleteInit();
}

void SocialSdk::CompleteInit() {
  if (!initPending_) return;
  // The state is settled before the callback runs, so the callback already sees an initialised SDK
  // and may call Init again. Calling CompleteInit with nothing pending has no effect.
  initPending_ = false;
  initialized_ = true;
  auto done = std::move(pendingInit_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  pendingInit_ = nullptr;
  if (done) done();
}

void SocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions, SocialCallback callback) {
  StartLogin(permissions, std::move(callback));
}

void SocialSdk::LogInWithPublishPermissions(const std::vector<std::string>& permissions, SocialCallback callback) {
  StartLogin(permissions, std::move(callback));
}

void SocialSdk::StartLogin(const std::vector<std::string>& permissions, SocialCallback callback) {
  lastPermissions_ = permissions;
  // The route is chosen when the login starts; one already queued stays queued if a host is set
  // later.
  if (!graphHost_.empty()) return LoginOverHttp(permissions, std::move(callback));
  pendingLogins_.push_back(PendingLogin{permissions, std::move(callback)});
}

bool SocialSdk::AnswerLogin(SocialResultPtr result) {
  if (pendingLogins_.empty()) return false;
  // Takes the oldest waiting login and removes it before its callback runs, so a login started
  // from that callback simply joins the queue.
  PendingLogin login = std::move(pendingLogins_.front());
  pendingLogins_.pop_front();
  // Matches what FacebookManager treats as success. A null, failed, cancelled or empty result
  // still reaches the callback but grants nothing.
  if (result && result->error.empty() && !result->cancelled && !result->rawResult.empty()) {
    // An existing token is kept, and only permissions it lacks are added to it.
    if (!token_) token_ = SocialAccessToken{userId_, {}, "scripted-token"};
    for (const auto& permission : login.permissions)
      if (std::find(token_->permissions.begin(), token_->permissions.end(), permission) == token_->permissions.end())
        token_->permissions.push_back(permission);
  }
  if (login.callback) login.callback(std::move(result));
  return true;
}

void SocialSdk::API(const std::string& path, HttpMethod method, SocialCallback callback,
                    std::optional<SocialForm> form) {
  // Recorded before the route is chosen, so scripted, HTTP and queued requests are all in the
  // list.
  graphRequests_.push_back(SocialGraphRequest{path, method, std::move(form)});
  auto scripted = scriptedGraph_.find(path);
  if (scripted != scriptedGraph_.end()) {
    // A scripted answer goes before the HTTP host and serves one request. It is removed before the
    // callback runs, since the callback may ask for the same path again.
    SocialResultPtr answer = scripted->second;
    scriptedGraph_.erase(scripted);
    if (callback) callback(std::move(answer));
    return;
  }
  // The form was moved into the record above, so it is read back from there.
  if (!graphHost_.empty()) return GraphOverHttp(path, method, std::move(callback), graphRequests_.back().form);
  pendingGraph_.push_back(PendingGraph{path, std::move(callback)});
}

void SocialSdk::ScriptGraphAnswer(const std::string& path, SocialResultPtr result) {
  scriptedGraph_.emplace(path, std::move(result));
}

bool SocialSdk::AnswerGraph(const std::string& path, SocialResultPtr result) {
  // Picks the earliest pending request whose path matches exactly, query text included:
  // "me/friends" does not match "me/friends?fields=id,name".
  auto it = std::find_if(pendingGraph_.begin(), pendingGraph_.end(),
                         [&](const PendingGraph& p) { return p.path == path; });
  if (it == pendingGraph_.end()) return false;
  SocialCallback callback = std::move(it->callback);
  pendingGraph_.erase(it);
  if (callback) callback(std::move(result));
  return true;
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const AnalyticsParameters& parameters) {
  appEvents_.push_back(SocialAppEvent{name, valueToSum, parameters});
  nlohmann::ordered_json line;
  line["event"] = name;
  if (valueToSum) line["valueToSum"] = *valueToSum;
  // An empty map is left out here, whereas EngineAnalytics writes a passed empty map as {}.
  if (!parameters.Empty()) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters.Entries()) {
      if (const auto* number = std::get_if<int32_t>(&value))
        params[key] = *number;
      else
        params[key] = std::get<std::string>(value);
    }
    line["parameters"] = std::move(params);
  }
  line["time"] = platform::Time::realtimeSinceStartup();
  const std::string path = AppEventLogPath();
  // An event log only ever grows: appending (not a rewrite of a saved record) is safe here.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n' << std::flush;
  // Covers a failed open as well as a failed write. The event stays in appEvents_ either way, and
  // the error is logged once per path until a write succeeds.
  if (!out) {
    if (failedLogPath_ != path) Debug::LogError("Social app events: cannot append to " + path);
    failedLogPath_ = path;
  } else {
    failedLogPath_.clear();
    platform::FilesChanged();
  }
}

std::string SocialSdk::AppEventLogPath() {
  return (std::filesystem::path(platform::Application::persistentDataPath()) / kAppEventLogName).string();
}

}  // namespace tilefall
