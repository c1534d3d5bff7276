// The settings panel. Sections: Building, Showing, Music and sound, Graphics,
// Links and popups, Audio offset.
#include "screens/settings/setting_scene_controller.h"

#include <cmath>
#include <string>

#include "core/config/check_screen_api.h"
#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "gameplay/audio_offset.h"
#include "platform/audio/effect_player.h"
#include "platform/audio/mixer_device.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/screen.h"
#include "platform/set_shown.h"
#include "platform/singleton_registry.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/language_facts.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "screens/audio_background.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/panel_animations.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

using platform::GameObject;

constexpr float kBeatPulseSeconds = 0.2f;
constexpr float kBeatPulseGrowth = 0.3f;                           // the circle's size on a click, over its rest
constexpr platform::Color kBeatRestColor{0.855f, 0.792f, 0.561f, 1};  // the accent (#daca8f); white on a click

using platform::SetShown;

// Every widget of the settings panel's layout that the controller drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Rows/Music/State"},
    {"Rows/Music/Button/On"},
    {"Rows/Music/Button/Off"},
    {"Rows/Sound/Toggle"},
    {"Rows/HD"},
    {"Rows/HD/Button/On"},
    {"Rows/HD/Button/Off"},
    {"Rows/HD/Resolution"},
    {"Rows/Language/Button/Current"},
    {"Rows/AudioOffset/Value"},
    {"Version"},
    {"Calibration"},
    {"Calibration/Panel/Status"},
    {"Calibration/Panel/Beat"},
    {"Calibration/Panel/Keep"},
    {"Calibration/Panel/Stop"},
};

// Replaces the first placeholder only; a text without one comes back unchanged.
std::string Fill(std::string text, const std::string& value) {
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// "+20 ms" with the unit as the current language writes it.
std::string SignedMs(int32_t ms) {
  return (ms > 0 ? "+" : "") + std::to_string(ms) + " " + platform::Localization::Get("unit_ms");
}

}  // namespace

SettingSceneController::Seams& SettingSceneController::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

// --- Building ---

bool SettingSceneController::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("OnBackgroundMusicClick", [this] { OnBackgroundMusicClick(); })
      .OnToggle("OnSoundTogglePressed", [this](bool on) { OnSoundTogglePressed(on); })
      .OnClick("OnHDTogglePressed", [this] { OnHDTogglePressed(hdOn, hdOff); })
      .OnClick("OnFeedbackButtonClicked", [this] { OnFeedbackButtonClicked(); })
      .OnClick("OnRequestButtonClicked", [this] { OnRequestButtonClicked(); })
      .OnClick("LikeFanpage", [this] { LikeFanpage(); })
      .OnClick("OnChooseLanuageClicked", [this] { OnChooseLanuageClicked(); })
      .OnClick("OpenExternalRatingUI", [this] { OpenExternalRatingUI(); })
      .OnClick("GoBack", [this] { GoBack(); })
      .OnClick("AudioOffsetDown", [this] { ChangeAudioOffset(-kOffsetStepMs); })
      .OnClick("AudioOffsetUp", [this] { ChangeAudioOffset(kOffsetStepMs); })
      .OnClick("StartCalibration", [this] { StartCalibration(); })
      .OnClick("StopCalibration", [this] { StopCalibration(); })
      .OnClick("KeepCalibration", [this] { KeepCalibration(); });
  layout_ = platform::Layout::Load(kLayout, gameObject(), handlers);
  if (!layout_) return false;

  const platform::WidgetBinding widgets(*layout_, kWidgets);
  musicState = widgets.Get<platform::UILabel>("Rows/Music/State");
  musicOn = widgets.Object("Rows/Music/Button/On");
  musicOff = widgets.Object("Rows/Music/Button/Off");
  soundToggle = widgets.Get<platform::UIToggle>("Rows/Sound/Toggle");
  hdRow = widgets.Object("Rows/HD");
  hdOn = widgets.Object("Rows/HD/Button/On");
  hdOff = widgets.Object("Rows/HD/Button/Off");
  resolutionLabel = widgets.Get<platform::UILabel>("Rows/HD/Resolution");
  languageLabel = widgets.Get<platform::UILabel>("Rows/Language/Button/Current");
  offsetLabel = widgets.Get<platform::UILabel>("Rows/AudioOffset/Value");
  VersionLabel = widgets.Get<platform::UILabel>("Version");
  calibrationPanel = widgets.Object("Calibration");
  calibrationStatus = widgets.Get<platform::UILabel>("Calibration/Panel/Status");
  beat = widgets.Object("Calibration/Panel/Beat");
  keepButton = widgets.Object("Calibration/Panel/Keep");
  stopButton = widgets.Object("Calibration/Panel/Stop");
  SetShown(calibrationPanel, false);
  if (hdRow && hdRow->parent()) {
    const auto& rows = hdRow->parent()->children();
    for (size_t i = 0; i + 1 < rows.size(); ++i)
      if (rows[i].get() == hdRow) hdRowPitch_ = hdRow->localPosition().y - rows[i + 1]->localPosition().y;
  }

  // The home panels' own enter and leave clips.
  animator = layout_->gameObject().AddComponent<platform::UIAnimator>();
  AddPanelClips(*animator, layout_->gameObject());

  if (VersionLabel) {
    const auto& version = GetSeams().versionText;
    const std::string text = version ? version() : std::string();
    VersionLabel->SetText(text.empty() ? "" : "v" + text);
  }
  Refresh();
  return musicState && soundToggle && hdOn && hdOff && offsetLabel;
}

// --- Showing ---

void SettingSceneController::OnEnable() {
  if (animator) animator->SetTrigger("showtoleft");
  if (!panelListener_) {
    panelListener_ = GroupHomeSceneManager::Instance().onPanelChange.Add([this](GroupHomeSceneType) {
      if (animator) animator->SetTrigger("hidetoright");
    });
  }
  // A language chosen while the panel shows (the language popup over it) is shown at once.
  if (!languageListener_) languageListener_ = platform::Localization::AddChangeListener([this] { Refresh(); });
  Refresh();
}

void SettingSceneController::Refresh() {
  CheckMusic();
  if (soundToggle) soundToggle->SetIsOn(!platform::EffectPlayer::mute());
  ShowHD();
  ShowAudioOffset();
  if (languageLabel) languageLabel->SetText(platform::OwnLanguageName(platform::Localization::language()));
}

void SettingSceneController::OnDisable() {
  if (panelListener_ && GroupHomeSceneManager::IsInstanceValid())
    GroupHomeSceneManager::Instance().onPanelChange.Remove(panelListener_);
  panelListener_ = 0;
  platform::Localization::RemoveChangeListener(languageListener_);
  languageListener_ = 0;
  StopCalibration();
}

// --- Music and sound ---

void SettingSceneController::CheckMusic() {
  const bool on = AudioBackground::Instance().canMusic;
  SetShown(musicOn, on);
  SetShown(musicOff, !on);
  if (musicState) musicState->SetText(platform::Localization::Get(on ? "settings_on" : "settings_off"));
}

void SettingSceneController::OnBackgroundMusicClick() {
  AudioBackground::Instance().SetCanMusic();
  // Reads the state back from the music player instead of tracking a copy here, so the button
  // shows what is really set.
  CheckMusic();
}

void SettingSceneController::OnSoundTogglePressed(bool enableSound) {
  const bool mute = !enableSound;
  if (mute == platform::EffectPlayer::mute()) return;  // the panel showing the current state
  AnalyticsHelper::Instance().LogClickItem(std::string("Mute sound: ") + (mute ? "True" : "False"));
  platform::EffectPlayer::SetMute(mute);
}

// --- Graphics ---

void SettingSceneController::OnHDTogglePressed(GameObject* objOn, GameObject* objOff) {
  Option& option = GameManager::Instance().option();
  const bool hd = !option.HDGraphicOn();
  option.SetHDGraphicOn(hd);
  AnalyticsHelper::Instance().LogClickItem(std::string("HD: ") + (hd ? "True" : "False"));
  // The objects passed in need not be the panel's own pair; ShowHD below sets hdOn and hdOff and
  // also updates the resolution text.
  SetShown(objOn, hd);
  SetShown(objOff, !hd);
  GameManager::Instance().SettingEffect();
  ShowHD();
}

// The option chooses between the high-definition and the standard resolution;
// where both give this screen the same size (a screen no wider than their width
// keeps its own, and both cap the width at 720), switching it could change nothing
// the player sees, so its row is left out and the rows below close up. The option
// is still chosen and applied at start-up as before.
namespace {
bool HDChoiceChangesResolution() {
  const int w = platform::Screen::width(), h = platform::Screen::height();
  const auto hd = CheckScreenAPI::ReferenceSize(w, h, CheckScreenAPI::HD_WIDTH, CheckScreenAPI::HD_HEIGHT);
  const auto sd = CheckScreenAPI::ReferenceSize(w, h, CheckScreenAPI::SD_WIDTH, CheckScreenAPI::SD_HEIGHT);
  if (!hd || !sd) return hd.has_value() != sd.has_value();
  return hd->width != sd->width || hd->height != sd->height;
}
}  // namespace

void SettingSceneController::ShowHDRow(bool shown) {
  if (!hdRow || !layout_ || shown == hdRowShown_) return;
  hdRowShown_ = shown;
  SetShown(hdRow, shown);
  bool below = false;
  for (const auto& row : hdRow->parent()->children()) {
    if (below) layout_->MoveAnchoredPosition(*row, {0, shown ? -hdRowPitch_ : hdRowPitch_});
    below = below || row.get() == hdRow;
  }
}

void SettingSceneController::ShowHD() {
  ShowHDRow(HDChoiceChangesResolution());
  const bool hd = GameManager::Instance().option().HDGraphicOn();
  SetShown(hdOn, hd);
  SetShown(hdOff, !hd);
  if (!resolutionLabel) return;
  const int width = hd ? CheckScreenAPI::HD_WIDTH : CheckScreenAPI::SD_WIDTH;
  const int height = hd ? CheckScreenAPI::HD_HEIGHT : CheckScreenAPI::SD_HEIGHT;
  // The size the option selects for this screen (a narrower screen keeps its own).
  const auto size = CheckScreenAPI::ReferenceSize(platform::Screen::width(), platform::Screen::height(), width, height);
  const int w = size ? size->width : platform::Screen::width();
  const int h = size ? size->height : platform::Screen::height();
  resolutionLabel->SetText(std::to_string(w) + " x " + std::to_string(h));
}

// --- Links and popups ---

void SettingSceneController::OpenFanpage() {
  // The feedback, request and like buttons all end here. With no link configured, a press only
  // logs a warning.
  const std::string& link = GameManager::Instance().GameConfigs().fanpageLink;
  if (link.empty()) {
    Debug::LogWarning("Settings: no fan page is configured");
    return;
  }
  platform::Device::OpenURL(link);
}

void SettingSceneController::OnFeedbackButtonClicked() { OpenFanpage(); }
void SettingSceneController::OnRequestButtonClicked() { OpenFanpage(); }
void SettingSceneController::LikeFanpage() { OpenFanpage(); }

void SettingSceneController::OnChooseLanuageClicked() {
  AnalyticsHelper::Instance().LogClickItem("ChooseLanguage");
  SceneManager::Instance().OpenPopup(Scenes::Language);
}

void SettingSceneController::OpenExternalRatingUI() {
  AnalyticsHelper::Instance().LogClickItem("Rate in SETTING");
  SceneManager::Instance().OpenPopup(Scenes::Rate2);
}

void SettingSceneController::GoBack() { GroupHomeSceneManager::Instance().OpenPanelAnim(GroupHomeSceneType::SongList); }

// --- Audio offset ---

void SettingSceneController::ShowAudioOffset() {
  if (offsetLabel) offsetLabel->SetText(SignedMs(AudioOffsetMs()));
}

void SettingSceneController::ChangeAudioOffset(int32_t deltaMs) {
  // A step that would pass either limit stops at the limit, so further presses in that direction
  // change nothing.
  const int32_t value = std::clamp(AudioOffsetMs() + deltaMs, kAudioOffsetMinMs, kAudioOffsetMaxMs);
  platform::PlayerPrefs::SetInt(kAudioOffsetKey, value);
  // Saved on each press, so the value does not depend on the panel being closed properly.
  platform::PlayerPrefs::Save();
  ShowAudioOffset();
}

// Real time, so the beat does not follow the game's time scale. Start, Tap and ClicksDue must all
// be given this same clock, because the click times are computed from the start time.
double SettingSceneController::Now() const { return platform::Engine::Instance().Time().realtimeSinceStartup; }

void SettingSceneController::StartCalibration() {
  calibration_.Start(Now());
  lastResult_.clear();
  measured_.reset();
  SetShown(calibrationPanel, true);
  SetShown(keepButton, false);
  SetShown(stopButton, true);
  ShowBeat(0);
  ShowCalibrationStatus();
}

void SettingSceneController::StopCalibration() {
  calibration_.Stop();
  measured_.reset();
  SetShown(calibrationPanel, false);
}

void SettingSceneController::Update() {
  if (!calibration_.running()) return;
  const double now = Now();
  // Every finger that goes down is a tap, wherever it lands (the lane keys too).
  for (int i = 0; i < platform::Input::touchCount(); ++i)
    if (platform::Input::GetTouch(i).phase == platform::TouchPhase::Began) calibration_.Tap(now);
  // A click started now sounds once the device plays its next buffer.
  const double heardAfter = platform::MixerDevice::NextBufferInMs() / 1000;
  if (const int clicks = calibration_.ClicksDue(now, heardAfter); clicks > 0) {
    platform::EffectPlayer::Instance().PlayOneShot(kClickClip);
    beatPulse_ = kBeatPulseSeconds;
  } else {
    beatPulse_ = std::max(0.0f, beatPulse_ - static_cast<float>(platform::Engine::Instance().Time().deltaTime));
  }
  ShowBeat(beatPulse_ / kBeatPulseSeconds);
  if (calibration_.finished()) {
    FinishCalibration();
    return;
  }
  ShowCalibrationStatus();
}

// The circle at its beat: `strength` 1 on the frame a click sounds, grown and
// lit, easing back to its rest size and colour by 0.
void SettingSceneController::ShowBeat(float strength) {
  if (!beat) return;
  const float eased = strength * strength;
  const float s = 1 + kBeatPulseGrowth * eased;
  beat->SetLocalScale({s, s, 1});
  if (auto* sprite = beat->GetComponent<platform::Widget>()) {
    const platform::Color rest = kBeatRestColor;
    sprite->SetColor({rest.r + (1 - rest.r) * eased, rest.g + (1 - rest.g) * eased, rest.b + (1 - rest.b) * eased, 1});
  }
}

// The measured offset is shown first; it is stored once the player keeps it.
void SettingSceneController::FinishCalibration() {
  ShowBeat(0);
  measured_ = calibration_.OffsetMs();
  lastResult_ = measured_ ? Fill(platform::Localization::Get("calibrate_measured"), SignedMs(*measured_))
                          : platform::Localization::Get("calibrate_too_few");
  if (calibrationStatus) calibrationStatus->SetText(lastResult_);
  SetShown(keepButton, measured_.has_value());
  SetShown(stopButton, !measured_);
}

void SettingSceneController::KeepCalibration() {
  if (!measured_) return;
  platform::PlayerPrefs::SetInt(kAudioOffsetKey, *measured_);
  platform::PlayerPrefs::Save();
  measured_.reset();
  ShowAudioOffset();
  SetShown(calibrationPanel, false);
}

void SettingSceneController::ShowCalibrationStatus() {
  if (!calibrationStatus) return;
  // Counting in lasts until the fifth click, the first measured one, has sounded. From then on the
  // text shows matched taps, such as "3 / 12"; ignored taps do not raise the number.
  if (calibration_.countingIn()) {
    calibrationStatus->SetText(platform::Localization::Get("calibrate_listen"));
  } else {
    calibrationStatus->SetText(std::to_string(calibration_.taps()) + " / " +
                               std::to_string(AudioOffsetCalibration::kMeasuredClicks));
  }
}

}  // namespace tilefall
