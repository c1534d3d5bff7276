#pragma once
// The handlers a screen controller offers its layout, by name. A layout names the
// handler each control calls ("onClick": "OnPlay"); loading the layout looks the
// names up here and refuses names the table does not hold.
//
// Controls inside a list's item template may name an item handler instead: it is
// called with the index of the item the control belongs to at the time of the
// click, so one handler serves every row.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tilefall::platform {

class HandlerTable {
 public:
  using Click = std::function<void()>;
  using Toggle = std::function<void(bool)>;
  using ItemClick = std::function<void(int32_t index)>;
  using ItemToggle = std::function<void(int32_t index, bool on)>;
  using PageChanged = std::function<void(int32_t page)>;

  HandlerTable& OnClick(const std::string& name, Click handler) { clicks_[name] = std::move(handler); return *this; }
  HandlerTable& OnToggle(const std::string& name, Toggle handler) { toggles_[name] = std::move(handler); return *this; }
  HandlerTable& OnItemClick(const std::string& name, ItemClick handler) { itemClicks_[name] = std::move(handler); return *this; }
  HandlerTable& OnItemToggle(const std::string& name, ItemToggle handler) { itemToggles_[name] = std::move(handler); return *this; }
  HandlerTable& OnPageChanged(const std::string& name, PageChanged handler) { pages_[name] = std::move(handler); return *this; }

  // nullptr when the table has no handler of that kind and name.
  const Click* FindClick(const std::string& name) const { return Find(clicks_, name); }
  const Toggle* FindToggle(const std::string& name) const { return Find(toggles_, name); }
  const ItemClick* FindItemClick(const std::string& name) const { return Find(itemClicks_, name); }
  const ItemToggle* FindItemToggle(const std::string& name) const { return Find(itemToggles_, name); }
  const PageChanged* FindPageChanged(const std::string& name) const { return Find(pages_, name); }

 private:
  template <typename F>
  static const F* Find(const std::map<std::string, F>& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
  }

  std::map<std::string, Click> clicks_;
  std::map<std::string, Toggle> toggles_;
  std::map<std::string, ItemClick> itemClicks_;
  std::map<std::string, ItemToggle> itemToggles_;
  std::map<std::string, PageChanged> pages_;
};

}  // namespace tilefall::platform
