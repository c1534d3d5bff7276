#pragma once
// The remote-function hook of the profile's cloud copy. No cloud backend exists:
// the call does nothing and its callback is never called.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tilefall {

// Receives whether the call faulted and the reply's map.
using CloudFunctionCallback = std::function<void(bool faulted, const nlohmann::json& reply)>;

void CallParseFunction(const std::string& funcName, const nlohmann::json& parameters,
                       const CloudFunctionCallback& callback);

}  // namespace tilefall
