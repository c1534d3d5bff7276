#pragma once
// The gateway to the social network: initialisation and app activation, login
// with read permissions, the player's social profile and friend list through
// Graph requests, the publish permission and photo uploads. Answers come from the
// social SDK (social_sdk.h) in its callbacks, on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/routine.h"
#include "platform/seams.h"
#include "platform/singleton.h"
#include "services/social/rgb_image.h"
#include "services/social/social_sdk.h"

namespace tilefall {

// The answer handed to a login or publish-permission receiver. Codes: 1 success;
// -1 empty response; -100 cancelled; -101/-103 no result object (login/publish);
// -102/-104 the SDK reported an error (login/publish).
struct CallbackFromFacebook {
  int result_code = 0;
  SocialResultPtr result;  // null when the SDK gave no result
};

struct FBFriend {
  std::string id;
  std::string name;
};

// Shape of the friends answer: {"data":[{"id":"1","name":"A"}, ...]}.
struct FBFriendQuery {
  std::vector<FBFriend> data;
};

class FacebookManager : public platform::SingletonMono<FacebookManager> {
 public:
  using LoginCallback = std::function<void(const CallbackFromFacebook&)>;

  static inline const std::vector<std::string> kReadPermissions = {"email", "public_profile", "user_friends"};
  static constexpr const char* kPublishPermission = "publish_actions";
  static constexpr double kShareScreenDelay = 0.05;  // seconds before a picture is encoded and sent

  std::function<void()> onSuccedInitFB;  // run once the SDK has initialised
  std::string loginPlace = "Home";         // where the login was started (sent with login analytics)
  std::string incentiveTextChoice = "Old"; // the incentive text the login screen showed

  void Init();
  void OnInitComplete();
  void OnHideApp(bool isGameShown) {}
  bool IsLogin();

  void FBLogin(LoginCallback callback);
  void CallbackFBLogin(SocialResultPtr result);
  void InitProfileInfo(SocialCallback callback);
  bool CheckHavePublishActionPermision();
  void RequestPublishAction(LoginCallback callback = nullptr);
  void CallbackPublishAction(SocialResultPtr result);
  void FBLogout();

  bool IsUserInfoAvailable() const { return isUserInfoAvailable_; }
  const std::optional<std::string>& AvatarURL() const { return avatarURL_; }
  const std::optional<std::string>& UserDisplayName() const { return userDisplayName_; }
  const std::optional<std::string>& UserEmail() const { return userEmail_; }
  const std::optional<std::string>& CoverURL() const { return coverURL_; }
  std::string UserID() const;

  const std::optional<std::vector<std::string>>& Friends() const { return m_friends; }
  bool HasFriends() const { return m_friends && !m_friends->empty(); }
  void LoadFriends();

  using UploadCallback = std::function<void(bool)>;  // whether the upload succeeded

  // Waits `time` seconds, then uploads `screenshot` (PNG bytes) with `message` to
  // the player's photos. `callback` (may be empty) hears whether the upload succeeded.
  void ShareFeedWithScreenShot(const std::string& message, std::vector<uint8_t> screenshot,
                               UploadCallback callback, float time);
  // Routines to start on this manager (StartRoutine):
  // waits 0.05 s, encodes `texture` as PNG and uploads it with `message`;
  platform::Routine ShareScreenRoutine(RgbImage texture, std::string message, UploadCallback callback);
  // waits for the end of the frame, captures the whole screen as PNG and uploads it;
  platform::Routine TakeScreenshotToFeed(std::string message, UploadCallback callback);
  // waits `time` seconds, then starts TakeScreenshotToFeed;
  platform::Routine ShareFeedWithScreenShotWait(std::string message, UploadCallback callback, float time);
  // waits `time` seconds, then uploads the given PNG bytes.
  platform::Routine ShareFeedWithScreenShotWait(std::string message, std::vector<uint8_t> screenshot,
                                                UploadCallback callback, float time);

  // The parts built elsewhere. Filled by the composition root and tests; a world
  // reset empties them.
  struct Seams {
    // Told when a profile answer brought at least one field (the player profile listens).
    std::function<void()> onUserInfoReceived;
    // Reads the whole screen (its width × height, RGB 8 bits) and encodes it as PNG;
    // none when it cannot. Called at the end of a frame, after drawing.
    std::function<std::optional<std::vector<uint8_t>>()> captureScreenPng;
    // Encodes a picture as PNG; none when it cannot.
    std::function<std::optional<std::vector<uint8_t>>(const RgbImage&)> encodePng;
    TILEFALL_SEAMS(FacebookManager, onUserInfoReceived, captureScreenPng, encodePng)
  };
  static Seams& GetSeams();
  // The live-build flag: when set, the publish-permission check reports false without a log.
  void SetBuildLive(bool live) { buildLive_ = live; }

 private:
  void HandleProfileAnswer(const SocialResultPtr& result);
  void HandleFriendsAnswer(const SocialResultPtr& result);
  void Report(int code, SocialResultPtr result);
  void UploadPhoto(const std::string& message, std::vector<uint8_t> png, UploadCallback callback);

  LoginCallback callbackLogin;
  bool isUserInfoAvailable_ = false;
  std::optional<std::string> avatarURL_, userDisplayName_, userEmail_, coverURL_;
  std::optional<std::vector<std::string>> m_friends;
  bool buildLive_ = false;
};

}  // namespace tilefall
