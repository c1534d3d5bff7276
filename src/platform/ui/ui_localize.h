#pragma once
// Shows the text of a localisation key on the label of its object, and keeps it
// current when the table or the language changes while the object is active.
#include <cstdint>
#include <string>

#include "platform/component.h"

namespace tilefall::platform {

class UILocalize : public Component {
 public:
  const std::string& key() const { return key_; }
  void SetKey(std::string key);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();
  std::string key_;
  uint64_t listener_ = 0;
};

}  // namespace tilefall::platform
