#include "platform/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tilefall::platform {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && raw) ? raw.get() : type.name();
  // Keep the last name of a qualified one, ignoring template arguments.
  const auto templ = name.find('<');
  const auto cut = name.rfind("::", templ == std::string::npos ? std::string::npos : templ);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace tilefall::platform
