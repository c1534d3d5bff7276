#pragma once
// Asks the geolocation service once per start where the player is, keeps the last
// good answer in the preferences store, and falls back to the kept answer, or to
// the packed default answer "boot4", when the service cannot be asked, does not
// answer within 5 s of real time, or gives an answer that does not map. The ad
// mediation reads the country code. The service's address and key are never logged.
#include <functional>
#include <memory>
#include <string>

#include "core/geolocation/country_code_model.h"
#include "platform/routine.h"
#include "platform/singleton.h"

namespace tilefall {

class GeoLocationManager : public platform::SingletonMono<GeoLocationManager> {
 public:
  static constexpr const char* GEOLOCATION_KEY = "geolocation";
  static constexpr const char* kPackedAnswerName = "boot4";
  static constexpr double kRequestTimeout = 5;     // seconds of real time

  std::shared_ptr<CountryCodeModel> CountryCode() const { return countryCode; }
  bool IsLoaded() const { return isLoaded; }

  // Starts the request once (start-up calls it).
  void Initialize();
  bool IsInitialize() const { return countryCode != nullptr; }
  // Result of the request: the answer text when `onsucced`, else the error text.
  void OnCompletedRequest(bool onsucced, const std::string& jsonString);
  // The kept answer when there is one, else the packed default answer ("" when that is missing).
  std::string GetLocalLocation() const;

  std::shared_ptr<CountryCodeModel> countryCode;
  bool isLoaded = false;

 private:
  using Result = std::function<void(bool succeeded, const std::string& text)>;
  platform::Routine RequestRoutine(double timeout, Result onResult);
  static std::string RequestUrl();
};

}  // namespace tilefall
