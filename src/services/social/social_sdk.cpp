#include "services/social/social_sdk.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tilefall {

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

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) {
  pendingInit_ = std::move(onInitComplete);
  initPending_ = true;
  if (completeInitAtOnce_) CompleteInit();
}

void SocialSdk::CompleteInit() {
  if (!initPending_) return;
  initPending_ = false;
  initialized_ = true;
  auto done = std::move(pendingInit_);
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
  pendingLogins_.push_back(PendingLogin{permissions, std::move(callback)});
}

bool SocialSdk::AnswerLogin(SocialResultPtr result) {
  if (pendingLogins_.empty()) return false;
  PendingLogin login = std::move(pendingLogins_.front());
  pendingLogins_.pop_front();
  if (result && result->error.empty() && !result->cancelled && !result->rawResult.empty()) {
    if (!token_) token_ = SocialAccessToken{userId_, {}};
    for (const auto& permission : login.permissions)
      if (std::find(token_->permissions.begin(), token_->permissions.end(), permission) == token_->permissions.end())
        token_->permissions.push_back(permission);
  }
  if (login.callback) login.callback(std::move(result));
  return true;
}

void SocialSdk::API(const std::string& path, HttpMethod method, SocialCallback callback,
                    std::optional<SocialForm> form) {
  graphRequests_.push_back(SocialGraphRequest{path, method, std::move(form)});
  auto scripted = scriptedGraph_.find(path);
  if (scripted != scriptedGraph_.end()) {
    SocialResultPtr answer = scripted->second;
    scriptedGraph_.erase(scripted);
    if (callback) callback(std::move(answer));
    return;
  }
  pendingGraph_.push_back(PendingGraph{path, std::move(callback)});
}

void SocialSdk::ScriptGraphAnswer(const std::string& path, SocialResultPtr result) {
  scriptedGraph_.emplace(path, std::move(result));
}

bool SocialSdk::AnswerGraph(const std::string& path, SocialResultPtr result) {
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
}

}  // namespace tilefall
