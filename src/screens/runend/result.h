#pragma once
// The result screen ("Finish"), opened with the finished run's controller as
// data. Shows the run's stars one by one, its score counting up and the song's
// name; pays the diamond reward by completion and records a new best score (with
// its stars) as soon as it shows, before any button is pressed. Offers doubling
// the reward by a rewarded video (once), replaying the song directly or after a
// video, the song as a favourite, free diamonds by video and the way home.
//
// The run is read once, when the data arrives: the gameplay scene is unloaded as
// this screen opens. Data that is not a run, or a run some result already took,
// is refused with a logged error and the screen goes home: nothing is paid.
// Paying and storing is the run's settlement (run_settlement.h), which does not
// need the screen: when the layout does not load, SettleWithoutView pays and
// stores the run, goes home and shows the result in the message box.
//
// Widgets come from assets/layouts/result.json (see Build for the paths).
#include <any>
#include <array>
#include <memory>
#include <string>

#include "platform/screen_stack/screen_controller.h"
#include "platform/tween/tween.h"
#include "screens/runend/run_settlement.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
class UIAnimator;
class UILabel;
class UILocalize;
}  // namespace platform

class NewBestMoment;
struct SongDataModel;

class Result : public platform::ScreenController {
 public:
  static constexpr const char* kLayout = "result";
  static constexpr int kStarIcons = 3;
  static constexpr float kStarInterval = 0.35f;  // between two stars appearing
  static constexpr float kCountDelay = 0.2f;
  static constexpr float kCountSeconds = 0.7f;
  static constexpr float kNewBestDelay = 0.7f;
  static constexpr float kButtonsDelay = 1.0f;
  static constexpr const char* kSaveFailedKey = "er_save_failed";

  // Diamonds for a completion in percent (truncated).
  static int32_t RewardForCompletion(int32_t completion) { return RunRewardForCompletion(completion); }
  // The completion of `nTiles` hits of `noteCount` notes, in whole percent.
  static int32_t Completion(int nTiles, int noteCount) { return RunCompletion(nTiles, noteCount); }
  // The run's end without the screen (its layout did not load): the run in `data`
  // is taken, paid and stored as the screen would; home opens with the result in
  // the message box.
  static void SettleWithoutView(const std::any& data);

  platform::UIAnimator* animatorBestScoreEffect = nullptr;  // plays the new best's moment
  NewBestMoment* newBestMoment = nullptr;
  platform::UIAnimator* anmEffectMoveButton = nullptr;
  std::string clip_Money = "coin";
  std::string result_BG_Music;  // no result music is packed: none plays
  std::string crow_Win = "fanfare";
  platform::UILabel* lbScore = nullptr;
  platform::UILabel* lbSongName = nullptr;
  platform::UILabel* lbHighScore = nullptr;
  platform::UILabel* lbDiamondReward = nullptr;
  platform::UILabel* lbSaveWarning = nullptr;
  platform::GameObject* btnX2Diamond = nullptr;
  std::array<platform::GameObject*, kStarIcons> listStar{};
  platform::GameObject* favoriteActive = nullptr;
  int numDiamondReward = 0;

  bool Build();
  platform::Layout* layout() const { return layout_; }

  // --- Stack notifications ---
  void OnData(const std::any& data) override { OnSet(data); }
  void OnHidden() override;
  void OnKeyBack() override { OpenSceneMenu(); }

  void OnSet(const std::any& data);
  void ResetScene();
  void DisplaySongResult();
  // What the settlement paid and stored, shown: the reward, the best score.
  void SongEndReward();
  void UpdateHightScore();
  void ShowNewBest();
  void showStar(int stars);

  // --- Buttons ---
  void DoubleDiamondReward();
  void PlayAgaint();
  void PlayAgaintAds();
  void FavoriteClicked();
  void OpenSceneMenu();
  void ShowVideoAds();

  const RunResult& result() const { return result_; }
  bool hasRun() const { return hasRun_; }
  bool doubled() const { return doubled_; }
  bool newBest() const { return newBest_; }

 protected:
  void OnEnable() override;

 private:
  void ShowFavorite();
  platform::GameObject* RewardIcon() const;
  void CountLabel(int32_t from, int32_t to, bool plus);
  void WarnNotSaved();

  platform::Layout* layout_ = nullptr;
  platform::UILocalize* title_ = nullptr;
  platform::GameObject* freeDiamondsButton_ = nullptr;  // where diamonds won by a video fly from
  platform::GameObject* rewardIcon_ = nullptr;
  RunResult result_;
  RunSettlement settled_;
  bool built_ = false;  // the layout loaded with every widget the screen fills in
  bool hasRun_ = false;
  bool doubled_ = false;
  bool newBest_ = false;
  bool leaving_ = false;
  platform::Tween scoreCount_;
  platform::Tween rewardCount_;
};

}  // namespace tilefall
