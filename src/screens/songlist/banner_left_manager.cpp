/*
 * Hands out the one banner table of the current world.
 */
#include "screens/songlist/banner_left_manager.h"

#include "platform/singleton_registry.h"

namespace tilefall {

BannerLeftManager& BannerLeftManager::Instance() {
  static platform::WorldScoped<BannerLeftManager> holder;
  return holder.get();
}

}  // namespace tilefall
