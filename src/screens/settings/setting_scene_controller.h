#pragma once
// The settings panel of the home screen (SettingUI): background music, sound
// effects, the HD graphics option with the resolution it selects, the language
// popup, the audio offset with its tap-along calibration, a reminder of the lane
// keys, rating, feedback and the fan page, and the version label. Its widgets
// come from assets/layouts/setting_ui.json, loaded under the panel object.
//
// Music and the HD option survive restarts (preferences "canBackgroundMusic",
// "HDGraphicOn"); the sound-effect mute lasts for the process; the audio offset
// is the preference "audioOffsetMs" that a run reads at its start.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/navigation/scenes.h"
#include "platform/component.h"
#include "platform/seams.h"
#include "screens/settings/audio_offset_calibration.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
class UIAnimator;
class UILabel;
class UIToggle;
}  // namespace platform

class SettingSceneController : public platform::Component {
 public:
  static constexpr const char* kLayout = "setting_ui";
  static constexpr int32_t kOffsetStepMs = 10;
  static constexpr const char* kClickClip = "open_click";

  // What lives above this panel. Filled by the composition root and tests; a
  // world reset empties them.
  struct Seams {
    std::function<std::string()> versionText;  // the application's version ("1.2.0"); unset: none shown
    TILEFALL_SEAMS(SettingSceneController, versionText)
  };
  static Seams& GetSeams();

  bool Build();
  platform::Layout* layout() const { return layout_; }

  // --- Handlers ---
  void OnBackgroundMusicClick();
  void OnSoundTogglePressed(bool enableSound);
  void OnHDTogglePressed(platform::GameObject* objOn, platform::GameObject* objOff);
  void OnFeedbackButtonClicked();
  void OnRequestButtonClicked();
  void LikeFanpage();
  void OnChooseLanuageClicked();
  void OpenExternalRatingUI();
  void GoBack();
  void CheckMusic();

  // --- Audio offset ---
  void ChangeAudioOffset(int32_t deltaMs);
  void StartCalibration();
  void StopCalibration();
  // Stores the offset the finished calibration measured (shown until then).
  void KeepCalibration();
  const AudioOffsetCalibration& calibration() const { return calibration_; }
  // The measured offset waiting for the player's keep; nothing otherwise.
  std::optional<int32_t> measuredOffsetMs() const { return measured_; }

  platform::UILabel* musicState = nullptr;
  platform::GameObject* musicOn = nullptr;
  platform::GameObject* musicOff = nullptr;
  platform::UIToggle* soundToggle = nullptr;
  platform::GameObject* hdRow = nullptr;  // left out where the option changes nothing
  platform::GameObject* hdOn = nullptr;
  platform::GameObject* hdOff = nullptr;
  platform::UILabel* resolutionLabel = nullptr;
  platform::UILabel* languageLabel = nullptr;
  platform::UILabel* offsetLabel = nullptr;
  platform::UILabel* VersionLabel = nullptr;
  platform::GameObject* calibrationPanel = nullptr;
  platform::UILabel* calibrationStatus = nullptr;
  platform::GameObject* beat = nullptr;         // the circle that pulses on every click
  platform::GameObject* keepButton = nullptr;   // shown with a measured offset
  platform::GameObject* stopButton = nullptr;
  platform::UIAnimator* animator = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh();  // every control shows the current settings
  void ShowHD();
  void ShowHDRow(bool shown);
  void ShowAudioOffset();
  void ShowCalibrationStatus();
  void FinishCalibration();
  void ShowBeat(float strength);
  void OpenFanpage();
  double Now() const;

  platform::Layout* layout_ = nullptr;
  AudioOffsetCalibration calibration_;
  uint64_t panelListener_ = 0;
  uint64_t languageListener_ = 0;  // Localization's change listener while shown
  bool hdRowShown_ = true;
  float hdRowPitch_ = 0;  // from the HD row to the row below it
  float beatPulse_ = 0;
  std::string lastResult_;
  std::optional<int32_t> measured_;
};

}  // namespace tilefall
