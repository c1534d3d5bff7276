// JSON mapping of the geolocation answer.
#include <nlohmann/json.hpp>

#include "core/geolocation/country_code_model.h"
#include "core/json/json_member_writer.h"
#include "core/json/json_record_text_impl.h"

namespace tilefall {

// clang-format off
#define TILEFALL_COUNTRY_CODE_FIELDS(X)                                                                   \
  X(city) X(country) X(countryCode) X(isp) X(lat) X(lon) X(org) X(query) X(region) X(regionName) X(status) \
  X(timezone)
// clang-format on

TILEFALL_JSON_MEMBERS(CountryCodeModel, TILEFALL_COUNTRY_CODE_FIELDS, JsonMemberRules{})
TILEFALL_JSON_TEXT(CountryCodeModel)

bool CountryCodeModel::ReadJson(std::string_view text, std::string& error) {
  return JsonText<CountryCodeModel>::Read(text, *this, error) == JsonReadResult::Ok;
}

std::string CountryCodeModel::ToJson() const { return JsonText<CountryCodeModel>::Write(*this); }

}  // namespace tilefall
