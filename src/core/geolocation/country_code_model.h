#pragma once
// The geolocation service's answer: where the service places the player. Members
// the answer leaves out stay absent.
#include <optional>
#include <string>
#include <string_view>

namespace tilefall {

struct CountryCodeModel {
  std::optional<std::string> city;
  std::optional<std::string> country;      // country name
  std::optional<std::string> countryCode;  // two-letter code
  std::optional<std::string> isp;
  std::optional<float> lat;
  std::optional<float> lon;
  std::optional<std::string> org;
  std::optional<std::string> query;  // the address the service saw
  std::optional<std::string> region;
  std::optional<std::string> regionName;
  std::optional<std::string> status;
  std::optional<std::string> timezone;

  // Maps an answer's JSON text onto this record; false (with `error` naming
  // positions or members, never values) when it is not an object whose members fit.
  bool ReadJson(std::string_view text, std::string& error);
  std::string ToJson() const;
};

}  // namespace tilefall
