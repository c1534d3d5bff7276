#pragma once
// What every fuzz target sets up once: no console logging (a damaged input logs
// on every run), a private data directory, and the packed assets for the
// deployment settings. Inputs come as bytes; most readers take text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilefall::fuzz {

// Idempotent; call from LLVMFuzzerTestOneInput (the replay main has no initialiser).
void SetUpOnce();
// The private data directory made by SetUpOnce.
const std::string& DataDir();

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace tilefall::fuzz
