/*
 * Passes the game's requests to the social SDK and turns the answers into result codes, profile
 * fields, friend ids or an upload outcome. Login and publish requests share one stored receiver,
 * callbackLogin, which Report calls with a code and the SDK's result. A successful login also
 * starts a profile request. The SDK must be initialised before FBLogin goes ahead; IsLogin starts
 * that step when it is still due. The photo routines wait, obtain PNG bytes and end in
 * UploadPhoto.
 */
#include "services/social/facebook_manager.h"

#include <nlohmann/json.hpp>

#include "core/messaging/message_bus.h"
#include "platform/debug.h"
#include "platform/json_parse.h"
#include "core/unwired_seam.h"

namespace tilefall {

using nlohmann::json;

FacebookManager::Seams& FacebookManager::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

void FacebookManager::Init() {
  SocialSdk& sdk = SocialSdk::Instance();
  // A repeated call only activates the app again; onSuccedInitFB is not run from here.
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  sdk.Init([this] { OnInitComplete(); }, [this](bool shown) { OnHideApp(shown); });
}

void FacebookManager::OnInitComplete() {
  SocialSdk::Instance().ActivateApp();
  if (onSuccedInitFB) onSuccedInitFB();
}

bool FacebookManager::IsLogin() {
  SocialSdk& sdk = SocialSdk::Instance();
  if (!sdk.IsInitialized()) Init();
  // The state is read again because Init may complete inside the call or later. While it is
  // pending the answer is false, even if a later call answers true.
  return sdk.IsInitialized() && sdk.IsLoggedIn();
}

void FacebookManager::FBLogin(LoginCallback callback) {
  callbackLogin = std::move(callback);
  SocialSdk& sdk = SocialSdk::Instance();
  if (!sdk.IsInitialized()) return;
  sdk.LogInWithReadPermissions(kReadPermissions, [this](SocialResultPtr r) { CallbackFBLogin(std::move(r)); });
}

void FacebookManager::Report(int code, SocialResultPtr result) {
  // The receiver is not cleared after the call, so it stays in place until another login or
  // publish request replaces it.
  if (callbackLogin) callbackLogin(CallbackFromFacebook{code, std::move(result)});
}

void FacebookManager::CallbackFBLogin(SocialResultPtr result) {
  // Null is ruled out first because the other branches read the result. An error outranks a
  // cancel: a result carrying both reports -102, not -100.
  if (!result) {
    Debug::Log("#101 Null Response");
    Report(-101, nullptr);
  } else if (!result->error.empty()) {
    Debug::Log("#102 Error Response: " + result->error);
    Report(-102, std::move(result));
  } else if (result->cancelled) {
    Debug::Log("#100 Cancelled Response: " + result->rawResult);
    Report(-100, std::move(result));
  } else if (result->rawResult.empty()) {
    Report(-1, std::move(result));
  } else {
    // Requested before the receiver is told. If the SDK answers at once, the profile fields are
    // already filled when the receiver runs; otherwise they arrive later.
    InitProfileInfo(nullptr);
    Report(1, std::move(result));
  }
}

void FacebookManager::InitProfileInfo(SocialCallback callback) {
  SocialSdk::Instance().API("/me?fields=name,picture,email,cover", HttpMethod::GET,
                            [this, callback = std::move(callback)](SocialResultPtr result) {
                              // The fields are stored first, so the callback can read them through
                              // the getters. It runs for failed answers too and may get a null
                              // result.
                              HandleProfileAnswer(result);
                              if (callback) callback(result);
                            });
}

void FacebookManager::HandleProfileAnswer(const SocialResultPtr& result) {
  // An answer without text changes nothing. Likewise, a field absent from a readable answer keeps
  // its earlier value.
  if (!result || result->rawResult.empty()) return;
  json answer = platform::ParseJsonOrDiscarded(result->rawResult);
  if (!answer.is_object()) {
    Debug::LogError("Social profile answer is not a JSON object");
    return;
  }
  bool found = false;
  // Values that are not strings are kept as their JSON text: the number 5 becomes "5" and null
  // becomes "null".
  auto text = [](const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); };
  if (auto it = answer.find("name"); it != answer.end()) {
    userDisplayName_ = text(*it);
    found = true;
  }
  if (auto it = answer.find("email"); it != answer.end()) {
    userEmail_ = text(*it);
    found = true;
  }
  // The address sits two levels down, as in {"picture":{"data":{"url":"..."}}}. Each level is
  // checked before it is entered, so another shape leaves the avatar as it was.
  if (auto it = answer.find("picture"); it != answer.end() && it->is_object()) {
    auto data = it->find("data");
    if (data != it->end() && data->is_object() && data->contains("url")) {
      avatarURL_ = text((*data)["url"]);
      found = true;
    }
  }
  if (auto it = answer.find("cover"); it != answer.end() && it->is_object() && it->contains("source")) {
    coverURL_ = text((*it)["source"]);
    found = true;
  }
  if (found) {
    // One recognised field is enough, and the flag is never lowered here. UserID returns an empty
    // text until it is set.
    isUserInfoAvailable_ = true;
    if (SeamWired(GetSeams().onUserInfoReceived, "FacebookManager::Seams::onUserInfoReceived"))
      GetSeams().onUserInfoReceived();
  }
}

bool FacebookManager::CheckHavePublishActionPermision() {
  if (buildLive_) return false;
  const auto& token = SocialSdk::Instance().CurrentAccessToken();
  if (token) {
    const std::string form = token->ToJson();
    if (form.find("publish_actions,") != std::string::npos || form.find(",publish_actions") != std::string::npos)
      return true;
  }
  Debug::LogError("Don't have publish_actions permission");
  return false;
}

void FacebookManager::RequestPublishAction(LoginCallback callback) {
  // Without a new callback, the receiver of the previous request stays and hears this answer.
  if (callback) callbackLogin = std::move(callback);
  SocialSdk::Instance().LogInWithPublishPermissions({kPublishPermission},
                                                    [this](SocialResultPtr r) { CallbackPublishAction(std::move(r)); });
}

// Sorts the answer in the same order as CallbackFBLogin, but success does not request the profile
// again. A cancel shares the code -100 with login.
void FacebookManager::CallbackPublishAction(SocialResultPtr result) {
  if (!result) {
    Debug::Log("#103 Null Response");
    Report(-103, nullptr);
  } else if (!result->error.empty()) {
    Debug::LogError("#104 Error Response: " + result->error);
    Report(-104, std::move(result));
  } else if (result->cancelled) {
    Debug::Log("Cancelled Response: " + result->rawResult);
    Report(-100, std::move(result));
  } else if (result->rawResult.empty()) {
    Debug::Log("Empty Response");
    Report(-1, std::move(result));
  } else {
    Report(1, std::move(result));
  }
}

void FacebookManager::FBLogout() { SocialSdk::Instance().LogOut(); }

std::string FacebookManager::UserID() const {
  if (!isUserInfoAvailable_) return "";
  const auto& token = SocialSdk::Instance().CurrentAccessToken();
  return token ? token->userId : "";
}

void FacebookManager::LoadFriends() {
  // Dropped before the request goes out, so Friends() holds no list while loading or after a
  // failed request.
  m_friends.reset();
  SocialSdk::Instance().API("me/friends?fields=id,name", HttpMethod::GET,
                            [this](SocialResultPtr result) { HandleFriendsAnswer(result); });
}

void FacebookManager::HandleFriendsAnswer(const SocialResultPtr& result) {
  if (!result) {
    Debug::LogError("Error:no result");
  } else if (result->cancelled || !result->error.empty()) {
    Debug::LogError("Error:" + result->error);
  } else {
    // From here on an empty list means the SDK reported no error but the answer gave no usable
    // friends.
    m_friends.emplace();
    try {
      json answer = platform::ParseJsonOrThrow(result->rawResult);
      FBFriendQuery query;
      bool readable = answer.is_object() && answer.contains("data") && answer["data"].is_array();
      if (readable) {
        for (const auto& entry : answer["data"]) {
          if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
            readable = false;
            break;
          }
          // A missing name becomes an empty text; a name that is not a string throws and is caught
          // below, leaving the list empty.
          query.data.push_back(FBFriend{entry["id"].get<std::string>(), entry.value("name", std::string())});
        }
      }
      // Ids are copied only after each entry has passed. With ids "1" and 2, the number stops the
      // loop and no friend is taken, not even the first.
      if (readable)
        for (const auto& f : query.data) m_friends->push_back(f.id);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception query friend facebook:") + e.what());
    }
  }
  // Announced after failures as well, so listeners must look at Friends() for the outcome.
  MessageBus::Annouce(MessageBusType::FriendsLoaded);
}

void FacebookManager::ShareFeedWithScreenShot(const std::string& message, std::vector<uint8_t> screenshot,
                                              UploadCallback callback, float time) {
  StartRoutine(ShareFeedWithScreenShotWait(message, std::move(screenshot), std::move(callback), time));
}

// The text and bytes are taken by value because the routine runs on after its caller has returned;
// references could dangle during the wait.
platform::Routine FacebookManager::ShareFeedWithScreenShotWait(std::string message, std::vector<uint8_t> screenshot,
                                                               UploadCallback callback, float time) {
  co_await platform::WaitForSeconds(time);
  UploadPhoto(message, std::move(screenshot), std::move(callback));
}

platform::Routine FacebookManager::ShareFeedWithScreenShotWait(std::string message, UploadCallback callback,
                                                               float time) {
  co_await platform::WaitForSeconds(time);
  StartRoutine(TakeScreenshotToFeed(std::move(message), std::move(callback)));
}

platform::Routine FacebookManager::ShareScreenRoutine(RgbImage texture, std::string message, UploadCallback callback) {
  co_await platform::WaitForSeconds(kShareScreenDelay);
  const auto& encode = GetSeams().encodePng;
  // An unwired encoder and a failed encoding both give no value, so both end in callback(false).
  std::optional<std::vector<uint8_t>> png =
      SeamWired(encode, "FacebookManager::Seams::encodePng") ? encode(texture) : std::nullopt;
  if (!png) {
    Debug::LogError("Share photo: the picture cannot be encoded as PNG");
    if (callback) callback(false);
    co_return;
  }
  UploadPhoto(message, std::move(*png), std::move(callback));
}

platform::Routine FacebookManager::TakeScreenshotToFeed(std::string message, UploadCallback callback) {
  // The capture has to wait until the frame is drawn, or the picture could be incomplete.
  co_await platform::EndOfFrame();
  const auto& capture = GetSeams().captureScreenPng;
  std::optional<std::vector<uint8_t>> png =
      SeamWired(capture, "FacebookManager::Seams::captureScreenPng") ? capture() : std::nullopt;
  if (!png) {
    Debug::LogError("Share photo: the screen cannot be captured");
    if (callback) callback(false);
    co_return;
  }
  UploadPhoto(message, std::move(*png), std::move(callback));
}

void FacebookManager::UploadPhoto(const std::string& message, std::vector<uint8_t> png, UploadCallback callback) {
  SocialForm form;
  form.files.push_back(SocialForm::File{"image", "sonivex.png", std::move(png)});
  form.fields["message"] = message;
  SocialSdk::Instance().API(
      "me/photos", HttpMethod::POST,
      [callback = std::move(callback)](SocialResultPtr result) {
        Debug::LogError("Upload Photo Result:" + (result ? result->rawResult : std::string()));
        // No result object is a failed upload, like an error text.
        if (callback) callback(result && result->error.empty());
      },
      std::move(form));
}

}  // namespace tilefall
