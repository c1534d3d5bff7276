/*
 * Fills in the configuration defaults that depend on the deployment, plus the language list; the
 * remaining defaults are the initializers in the class.
 */
#include "core/config/game_config_model.h"

#include "core/config/deployment_settings.h"

namespace tilefall {

GameConfigModel::GameConfigModel() {
  // This may be the first use of the settings and so trigger their load. The values are copied, so
  // a later Set() or Reload() does not alter a configuration already built.
  const auto& deployment = DeploymentSettings::Instance();
  localizeConfig = {"English#English",   "Indonesian#Indonesian", "Portuguese#Portugeese", "Spanish#Spanish",
                    "Japanese#Japanese", "French#French",         "Vietnamese#Vietnamese", "Korean#Korean",
                    "Russian#Russian",   "Arabic#Arabic",         "German#Germany",        "Italian#Italian",
                    "Turkish#Turkish"};
  crossPromotionStore = deployment.crossPromotionStore;
  // With an empty host the join still returns the path with its leading slash, so an empty-string
  // test on this address does not reveal missing settings.
  ConfigUserLevel_Link = deployment.StaticFileUrl("/tilefall2/tf201/ConfigGeneral/Tf2_ConfigLevel_Aug2.txt");
  ONLINE_URL_SERVER = deployment.onlineServerUrl;
  CHECK_GEO_IP_URL = deployment.GeolocationRequestUrl();
  google_project_id = deployment.googleProjectId;
  PARSE_SERVER_URL = deployment.parseServerUrl;
  PARSE_APPLICATION_ID = deployment.parseApplicationId;
  PARSE_DOT_NET_KEY = deployment.parseClientKey;
  nativead_ids = deployment.nativeAdIds;
  storeDataURL = deployment.StaticFileUrl("/tilefall2/tf201/ConfigGeneral/Songdata_Sep3.csv");
  achievementPropertiesURL = deployment.StaticFileUrl("/tilefall2/tf201/Apr2017/PropertyData.csv");
  achievementURL = deployment.StaticFileUrl("/tilefall2/tf201/Apr2017/AchievementData.csv");
  localizationURL = deployment.StaticFileUrl("/tilefall2/tf201/ConfigGeneral/Localization_Dec2.csv");
  fanpageLink = deployment.fanpageLink;
}

}  // namespace tilefall
