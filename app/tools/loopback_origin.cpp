/*
 * Compares an origin with two fixed hosts as text, then accepts only nothing or a valid port after
 * the host.
 */
#include "tools/loopback_origin.h"

namespace tilefall::tools {
namespace {

bool IsPort(std::string_view digits) {
  // Five digits at most keep the sum small; a leading zero is refused, so "080" is no port.
  if (digits.empty() || digits.size() > 5 || digits.front() == '0') return false;
  long port = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port >= 1 && port <= 65535;
}

}  // namespace

bool IsLoopbackOrigin(std::string_view origin) {
  for (const std::string_view host : {std::string_view("http://127.0.0.1"), std::string_view("http://localhost")}) {
    if (origin.substr(0, host.size()) != host) continue;
    const std::string_view rest = origin.substr(host.size());
    if (rest.empty()) return true;
    if (rest.front() == ':' && IsPort(rest.substr(1))) return true;
  }
  return false;
}

}  // namespace tilefall::tools
