#pragma once
// Readable class names ("ProfileHelper", not "N8tilefall13ProfileHelperE").
#include <string>
#include <typeinfo>

namespace tilefall::platform {

std::string DemangledName(const std::type_info& type);  // without namespaces

template <typename T>
const std::string& TypeName() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}

}  // namespace tilefall::platform
