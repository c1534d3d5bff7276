#pragma once
// Fixed names and switches shared across the game: preference keys, the keyed
// text encoding's switch and key, and the key names of the online records.
#include <string>

namespace tilefall {

class GameConsts {
 public:
  static constexpr const char* CACHE_LANGUAGE = "cache_language";
  static constexpr const char* OnBoarding = "ONBOARDING";

  static constexpr bool isEncypt = true;
  static bool IsEncypt() { return isEncypt; }
  // Key of the keyed text encoding: the deployment's storage secret.
  static std::string SecretKey();

  static inline bool BUILD_LIVE = false;
  static inline float COFF_SPEED_PT = 1.0f;
  static constexpr int VERSIONCODE_NEW = 300;
  static constexpr int ADDY_SIMPLE = 320;
  static constexpr const char* PREF_CONFIG_LEVEL_VERSION = "Pref_Level_Version";
  static constexpr const char* FILE_LOCAL_CONFIG_LEVEL = "configlevel";
  static constexpr const char* RESTORE = "restore";
  static constexpr const char* DeviceType = "DeviceType";
  static constexpr const char* DeviceModel = "DeviceModel";

  // Key names of the online profile and ranking records.
  static constexpr const char* PK_DATA = "data";
  static constexpr const char* PK_TOTAL_STAR = "totalStar";
  static constexpr const char* PK_TOTAL_CROWN = "totalCrown";
  static constexpr const char* PK_BATTLES_WON = "battlesWon";
  static constexpr const char* PK_BATTLES_LOST = "battlesLost";
  static constexpr const char* PK_USERNAME = "fbUsername";
  static constexpr const char* PK_FB_AVATAR_URL = "fbAvatar";
  static constexpr const char* PK_FB_COVER_URL = "fbCover";
  static constexpr const char* PK_USER_EMAIL = "fbEmail";
  static constexpr const char* PK_USER_ID = "user_id";
  static constexpr const char* PK_RANKING = "ranking";
  static constexpr const char* PK_LEVELRANKING_CONTENT = "content";
  static constexpr const char* USER_AVATAR_SIZE = "normal";
  static constexpr const char* PT_USER = "User";
  static constexpr const char* PT_LEVEL_RANKING = "LevelRanking";

  // Addresses of the deployment: the game's short link on the social network and
  // its 128-pixel icon.
  static std::string LINK_FACEBOOK_APP();
  static std::string APP_ICON_URL();
};

}  // namespace tilefall
