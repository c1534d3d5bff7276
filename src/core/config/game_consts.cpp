/*
 * Forwards three lookups to the deployment settings in use and returns copies, so a later Set or
 * Reload cannot invalidate a result.
 */
#include "core/config/game_consts.h"

#include "core/config/deployment_settings.h"

namespace tilefall {

std::string GameConsts::SecretKey() { return DeploymentSettings::Instance().storageSecret; }
std::string GameConsts::LINK_FACEBOOK_APP() { return DeploymentSettings::Instance().socialAppLink; }
std::string GameConsts::APP_ICON_URL() { return DeploymentSettings::Instance().appIconUrl; }

}  // namespace tilefall
