#pragma once
// The social network's SDK as the game sees it: initialise, activate the app, log
// in with permissions, log out, the access token, Graph API requests and app
// events. A local stand-in with two ways to answer:
//  - connected to a Graph host (ConnectToGraphHost, or the deployment's
//    socialGraphUrl), Graph requests go over HTTP to that base address with the
//    access token in an Authorization header, and a login asks the host's
//    "oauth/access_token" for a token; the development host answers from
//    remote/graph (tilefall-tools serve);
//  - unconnected, tests decide how each login and Graph request is answered.
// Either way tests read back what the game sent. The access token is never logged
// and never part of a result the game sees.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/singleton.h"
#include "platform/web/web_request.h"
#include "services/analytics/analytics_parameters.h"

namespace tilefall {

// The answer to a login or a Graph request.
struct SocialResult {
  std::string error;        // empty: no error
  bool cancelled = false;
  std::string rawResult;    // the raw response text
};
using SocialResultPtr = std::shared_ptr<const SocialResult>;  // null: the SDK gave no result
using SocialCallback = std::function<void(SocialResultPtr)>;

struct SocialAccessToken {
  std::string userId;
  std::vector<std::string> permissions;
  std::string tokenString;  // the secret sent with Graph requests; not in ToJson
  // JSON form, the permissions as one comma-separated text:
  // {"user_id":"42","permissions":"email,public_profile"}
  std::string ToJson() const;
};

enum class HttpMethod { GET, POST };

// A multipart form of a Graph POST: text fields and binary file fields.
struct SocialForm {
  struct File {
    std::string field;
    std::string fileName;
    std::vector<uint8_t> bytes;
  };
  std::map<std::string, std::string> fields;
  std::vector<File> files;
};

struct SocialAppEvent {
  std::string name;
  std::optional<float> valueToSum;  // none: logged without a value
  AnalyticsParameters parameters;
};

struct SocialGraphRequest {
  std::string path;
  HttpMethod method = HttpMethod::GET;
  std::optional<SocialForm> form;
};

class SocialSdk : public platform::Singleton<SocialSdk> {
 public:
  // --- The SDK's operations ---
  bool IsInitialized() const { return initialized_; }
  // Completes at once unless SetCompleteInitAtOnce(false); then on CompleteInit().
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp);
  void ActivateApp() { ++activations_; }
  bool IsLoggedIn() const { return token_.has_value(); }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, SocialCallback callback);
  void LogInWithPublishPermissions(const std::vector<std::string>& permissions, SocialCallback callback);
  void LogOut() { token_.reset(); }
  const std::optional<SocialAccessToken>& CurrentAccessToken() const { return token_; }
  void API(const std::string& path, HttpMethod method, SocialCallback callback,
           std::optional<SocialForm> form = std::nullopt);
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const AnalyticsParameters& parameters = {});

  // --- The Graph host ---
  // Sends Graph requests and logins to `baseUrl` over HTTP from now on (empty: unconnected).
  void ConnectToGraphHost(std::string baseUrl);
  // The same with the deployment settings' socialGraphUrl.
  void ConnectToDeploymentHost();
  const std::string& GraphHost() const { return graphHost_; }
  size_t RequestsInFlight() const { return inFlight_.size(); }

  // --- Scripting and inspection ---
  void SetCompleteInitAtOnce(bool atOnce) { completeInitAtOnce_ = atOnce; }
  // Completes a pending initialisation (nothing when none is pending).
  void CompleteInit();
  int Activations() const { return activations_; }
  void SetUserId(std::string id) { userId_ = std::move(id); }

  // Logins wait until answered. An answer with no error, not cancelled and a
  // non-empty raw response logs the player in with the requested permissions
  // (added to those granted before). Returns false when no login is pending.
  size_t PendingLogins() const { return pendingLogins_.size(); }
  const std::vector<std::string>& LastRequestedPermissions() const { return lastPermissions_; }
  bool AnswerLogin(SocialResultPtr result);

  // Graph requests: a scripted answer for the path answers at once (each is used
  // once); otherwise the request waits for AnswerGraph.
  void ScriptGraphAnswer(const std::string& path, SocialResultPtr result);
  bool AnswerGraph(const std::string& path, SocialResultPtr result);
  const std::vector<SocialGraphRequest>& GraphRequests() const { return graphRequests_; }

  // App events are kept here and appended to the app-event log in the data
  // directory, one JSON object a line ({"event", "valueToSum", "parameters", "time"}).
  static constexpr const char* kAppEventLogName = "social_app_events.jsonl";
  static std::string AppEventLogPath();
  const std::vector<SocialAppEvent>& AppEvents() const { return appEvents_; }
  void ClearAppEvents() { appEvents_.clear(); }

 private:
  struct PendingLogin {
    std::vector<std::string> permissions;
    SocialCallback callback;
  };
  struct PendingGraph {
    std::string path;
    SocialCallback callback;
  };
  struct InFlight {
    std::shared_ptr<platform::WebRequest> request;
    std::function<void(const platform::WebRequest&)> done;
  };
  void StartLogin(const std::vector<std::string>& permissions, SocialCallback callback);
  void LoginOverHttp(const std::vector<std::string>& permissions, SocialCallback callback);
  void GraphOverHttp(const std::string& path, HttpMethod method, SocialCallback callback,
                     const std::optional<SocialForm>& form);
  void Track(std::shared_ptr<platform::WebRequest> request, std::function<void(const platform::WebRequest&)> done);
  void PollInFlight();

  bool initialized_ = false;
  bool completeInitAtOnce_ = true;
  std::function<void()> pendingInit_;
  bool initPending_ = false;
  int activations_ = 0;
  std::string userId_ = "10000000000001";
  std::optional<SocialAccessToken> token_;
  std::deque<PendingLogin> pendingLogins_;
  std::vector<std::string> lastPermissions_;
  std::multimap<std::string, SocialResultPtr> scriptedGraph_;
  std::deque<PendingGraph> pendingGraph_;
  std::vector<SocialGraphRequest> graphRequests_;
  std::vector<SocialAppEvent> appEvents_;
  std::string graphHost_;
  std::string failedLogPath_;  // the log path whose write failed last, so the error is logged once
  std::vector<InFlight> inFlight_;
  uint64_t hookId_ = 0;

 public:
  SocialSdk() = default;
  ~SocialSdk();
  SocialSdk(const SocialSdk&) = delete;
  SocialSdk& operator=(const SocialSdk&) = delete;
};

}  // namespace tilefall
