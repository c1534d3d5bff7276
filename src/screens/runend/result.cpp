// The result screen. Sections: Building, Opening, Reward and best score, Buttons.
#include "screens/runend/result.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/catalogue/song_data_model.h"
#include "core/navigation/run_request.h"
#include "core/navigation/scene_manager.h"
#include "gameplay/run_counters.h"
#include "platform/audio/effect_player.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/tween/tweens.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_localize.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sound.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "screens/audio_background.h"
#include "screens/home/diamond_flight.h"
#include "screens/runend/new_best_moment.h"
#include "screens/popups/message_box_data_model.h"
#include "services/ads/ad_helper.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

using platform::GameObject;

// Index of the effect player's source that carries the new-best fanfare. UpdateHightScore plays on
// it and PlayAgaint stops it, so both have to use the same number.
constexpr int kSecondSource = 1;
// Shorter than kStarInterval (0.35 s), so a star is full size 0.1 s before the next one starts.
constexpr float kStarPopSeconds = 0.25f;
constexpr float kButtonsRise = 120;  // units the buttons rise as they come in

using platform::SetShown;

// Every widget of the result screen's layout that the controller drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Score"},
    {"SongName"},
    {"HighScore"},
    {"Reward/Amount"},
    {"SaveWarning"},
    {"Reward/X2"},
    {"Buttons/Favorite/On"},
    {"NewBest"},
    {"Buttons"},
    {"Stars/Star0/Full"},
    {"Stars/Star1/Full"},
    {"Stars/Star2/Full"},
    {"Title"},
    {"Buttons/FreeDiamonds"},
    {"Reward/Icon"},
};
// In lighting order: showStar fills the icons from index 0 up. The paths repeat those in kWidgets,
// so a renamed star changes in both lists.
constexpr std::string_view kStarPaths[Result::kStarIcons] = {"Stars/Star0/Full", "Stars/Star1/Full", "Stars/Star2/Full"};

// Poses `object` at `t` of a clip that scales it from nothing to full size.
void PopScale(GameObject* object, float t) {
  if (!object) return;
  // Overshoots, then settles: the scale climbs to 1.15 at t = 0.7 and falls back to 1 at t = 1.
  // Halfway up, t = 0.35 gives 0.575. Both branches meet at 1.15, so the star does not jump.
  const float s = t < 0.7f ? t / 0.7f * 1.15f : 1.15f - (t - 0.7f) / 0.3f * 0.15f;
  object->SetLocalScale({s, s, 1});
}

}  // namespace

// The screen could not be built: the run is paid and stored all the same, and the
// player goes home, where the message box (when it can be built) shows the result.
void Result::SettleWithoutView(const std::any& data) {
  Static::countPSContinuePopup = 0;
  SongManager::Instance().LoadingSong = false;
  // Copies the run out of its controller before OpenScene, because the controller goes with the
  // gameplay scene. The steps below work on that copy. Data without a run still leads home, with
  // no message and nothing paid.
  const auto run = TakeFinishedRun(data);
  SceneManager::Instance().OpenScene(Scenes::Music_, std::any(GroupHomeSceneType::SongList), false);
  if (!run) return;
  const RunSettlement settled = SettleRun(*run);
  const bool complete = run->nTiles >= run->noteCount && run->noteCount > 0;
  std::string message = platform::Localization::Get(complete ? "result_title" : "result_title_over") + "\n" +
                        run->title + ": " + std::to_string(run->score);
  // The reward line appears for a paid reward: 42 diamonds add "+42", none add no line.
  if (settled.reward > 0) message += "\n+" + std::to_string(settled.reward);
  if (!settled.saved) message += "\n" + platform::Localization::Get(kSaveFailedKey);
  SceneManager::Instance().OpenPopup(Scenes::Notice, std::any(MessageBoxDataModel(message, nullptr)));
}

// --- Building ---

bool Result::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("DoubleDiamondReward", [this] { DoubleDiamondReward(); })
      .OnClick("PlayAgaint", [this] { PlayAgaint(); })
      .OnClick("PlayAgaintAds", [this] { PlayAgaintAds(); })
      .OnClick("FavoriteClicked", [this] { FavoriteClicked(); })
      .OnClick("OpenSceneMenu", [this] { OpenSceneMenu(); })
      .OnClick("ShowVideoAds", [this] { ShowVideoAds(); });
  layout_ = platform::Layout::Load(kLayout, gameObject(), handlers);
  if (!layout_) return false;

  const platform::WidgetBinding widgets(*layout_, kWidgets);
  lbScore = widgets.Get<platform::UILabel>("Score");
  lbSongName = widgets.Get<platform::UILabel>("SongName");
  lbHighScore = widgets.Get<platform::UILabel>("HighScore");
  lbDiamondReward = widgets.Get<platform::UILabel>("Reward/Amount");
  lbSaveWarning = widgets.Get<platform::UILabel>("SaveWarning");
  btnX2Diamond = widgets.Object("Reward/X2");
  favoriteActive = widgets.Object("Buttons/Favorite/On");
  for (int i = 0; i < kStarIcons; ++i) listStar[i] = widgets.Object(kStarPaths[i]);
  title_ = widgets.Get<platform::UILocalize>("Title");
  freeDiamondsButton_ = widgets.Object("Buttons/FreeDiamonds");
  rewardIcon_ = widgets.Object("Reward/Icon");
  // Hidden until WarnNotSaved fills it in, which happens when the settlement reports that
  // something was not saved.
  SetShown(lbSaveWarning, false);

  // The animator and the moment are set together or not at all, which is why ShowNewBest tests the
  // animator alone.
  if (GameObject* best = widgets.Object("NewBest")) {
    newBestMoment = NewBestMoment::Attach(*best);
    animatorBestScoreEffect = best->AddComponent<platform::UIAnimator>();
    animatorBestScoreEffect->AddClip("NewBest", NewBestMoment::kSeconds,
                                     [moment = newBestMoment](float t) { moment->Pose(t); });
    best->SetActive(false);
  }
  if (GameObject* buttons = widgets.Object("Buttons")) {
    anmEffectMoveButton = buttons->AddComponent<platform::UIAnimator>();
    auto* widget = buttons->GetComponent<platform::Widget>();
    // The layout's own position is read once and both clips are computed from it, so playing them
    // again does not make the buttons drift.
    const auto rest = buttons->localPosition();
    // A clip of zero length that just sets the starting pose: 120 units below rest and fully
    // transparent.
    anmEffectMoveButton->AddClip("resetAnimations", 0, [buttons, widget, rest](float) {
      buttons->SetLocalPosition({rest.x, rest.y - kButtonsRise, rest.z});
      if (widget) widget->SetAlpha(0);
    });
    // At t = 0.5 the buttons are 60 units below rest and half opaque; t = 1 puts them exactly at
    // rest.
    anmEffectMoveButton->AddClip("controlButtons", 0.35f, [buttons, widget, rest](float t) {
      buttons->SetLocalPosition({rest.x, rest.y - kButtonsRise * (1 - t), rest.z});
      if (widget) widget->SetAlpha(t);
    });
  }
  // The four labels are written later without a null check, so a new label used that way belongs
  // in this test. The title, the save warning and the button animator may be missing, as their
  // uses check for null.
  built_ = lbScore && lbSongName && lbHighScore && lbDiamondReward && btnX2Diamond;
  return built_;
}

// --- Opening ---

void Result::OnEnable() {
  ResetScene();
  SongManager::Instance().LoadingSong = false;
}

// Leaves the buttons lowered and transparent; the delayed call in DisplaySongResult brings them
// in.
void Result::ResetScene() {
  Static::countPSContinuePopup = 0;
  if (anmEffectMoveButton) anmEffectMoveButton->Play("resetAnimations");
}

// Drops the pending Invoke calls as well as the running clip, so that neither the buttons'
// entrance nor the new-best moment starts on a hidden screen.
void Result::OnHidden() {
  if (anmEffectMoveButton) anmEffectMoveButton->Stop();
  CancelInvoke();
}

void Result::OnSet(const std::any& data) {
  if (!built_) {
    // SettleWithoutView opens home itself. With leaving_ set, a press of the back key does not
    // open it a second time.
    leaving_ = true;
    SettleWithoutView(data);
    return;
  }
  auto run = TakeFinishedRun(data);
  if (!run) {
    // hasRun_ is still false here, so the replay, doubling and favourite buttons do nothing while
    // home opens.
    OpenSceneMenu();
    return;
  }
  result_ = std::move(*run);
  hasRun_ = true;
  // Settled before it is shown: DisplaySongResult reads settled_ for the reward and the best
  // score.
  settled_ = SettleRun(result_);
  DisplaySongResult();
}

// A count outside 0 to 3 leaves the icons as they are. Otherwise the first `stars` icons are shown
// and the others hidden.
void Result::showStar(int stars) {
  if (stars < 0 || stars > kStarIcons) return;
  for (int i = 0; i < kStarIcons; ++i) {
    GameObject* star = listStar[i];
    SetShown(star, i < stars);
    if (!star || i >= stars) continue;
    // One after another: each grows into place after the one before.
    star->SetLocalScale({0, 0, 1});
    // With three stars the growth starts at 0.2, 0.55 and 0.9 s, and the last star is full at 1.15
    // s.
    platform::Tweens::Float(0, 1, kStarPopSeconds, [star](float t) { PopScale(star, t); })
        .SetDelay(kCountDelay + kStarInterval * static_cast<float>(i))
        .BindTo(star);
  }
}

void Result::DisplaySongResult() {
  showStar(result_.nStars);
  // "Song complete" only for a run that reached the end; a run given up says so.
  if (title_)
    title_->SetKey(result_.nTiles >= result_.noteCount && result_.noteCount > 0 ? "result_title" : "result_title_over");
  lbSongName->SetText(result_.title);
  lbScore->SetText("0");
  // The label and the amount start from zero because SongEndReward rewrites the label for a
  // positive reward and otherwise leaves "+0" standing.
  lbDiamondReward->SetText("+0");
  numDiamondReward = 0;
  platform::SetShown(animatorBestScoreEffect, false);

  // At 1 s the buttons come in just after the score has stopped counting, at 0.2 + 0.7 = 0.9 s.
  Invoke("controlButtons", kButtonsDelay, [this] {
    if (anmEffectMoveButton) anmEffectMoveButton->Play("controlButtons");
  });
  ShowFavorite();
  if (!result_BG_Music.empty()) platform::EffectPlayer::Instance().musicSource().Play(result_BG_Music);

  scoreCount_ = platform::Tweens::Int(0, result_.score, kCountSeconds, [this](int32_t v) {
    lbScore->SetText(std::to_string(v));
  });
  scoreCount_.SetDelay(kCountDelay).BindTo(&gameObject());

  SongEndReward();
  UpdateHightScore();
}

void Result::ShowFavorite() {
  SetShown(favoriteActive, SongManager::Instance().IsFavorite(result_.songData));
}

void Result::CountLabel(int32_t from, int32_t to, bool plus) {
  // Two counts running at once would both write the same label, so the older one is ended first.
  if (rewardCount_.IsActive()) rewardCount_.Kill();
  // `last` remembers the value shown before, so the tick sounds when the number changes and not on
  // every tween update. It starts at `from`, which keeps the first value silent.
  rewardCount_ = platform::Tweens::Int(from, to, kCountSeconds, [this, plus, last = from](int32_t v) mutable {
    if (v != last) platform::UISound::Play(platform::UISoundCue::CountStep);  // the count ticks
    last = v;
    lbDiamondReward->SetText((plus ? "+" : "") + std::to_string(v));
  });
  rewardCount_.SetDelay(kCountDelay).BindTo(&gameObject());
}

void Result::WarnNotSaved() {
  if (!lbSaveWarning) return;
  lbSaveWarning->SetText(platform::Localization::Get(kSaveFailedKey));
  lbSaveWarning->gameObject().SetActive(true);
}


// --- Reward and best score ---

void Result::SongEndReward() {
  // The amount really paid, which is 0 when the profile did not take it. DoubleDiamondReward works
  // from this number, and at 0 its button stays hidden.
  numDiamondReward = settled_.reward;
  if (numDiamondReward > 0) {
    lbDiamondReward->SetText("+" + std::to_string(numDiamondReward));
    // Once the score has counted up, the reward flies to the top bar's counter.
    DiamondFlight::FlyFrom(RewardIcon(), numDiamondReward, kCountDelay + kCountSeconds);
  }
  SetShown(btnX2Diamond, numDiamondReward > 0);
  if (!settled_.saved) WarnNotSaved();
}

void Result::UpdateHightScore() {
  newBest_ = settled_.newBest;
  // An unbeaten best is written out at once. A new best blanks the label and leaves the news to
  // ShowNewBest; at a score of 0 there is neither fanfare nor animation.
  if (!newBest_) {
    lbHighScore->SetText(platform::Localization::Get("maingame_highscore") + ": " + std::to_string(settled_.best));
    return;
  }
  lbHighScore->SetText("");
  if (result_.score > 0) {
    platform::EffectPlayer::Instance().source(kSecondSource).Play(crow_Win);
    Invoke("ShowNewBest", kNewBestDelay, [this] { ShowNewBest(); });
  }
}

void Result::ShowNewBest() {
  if (!animatorBestScoreEffect) return;
  // The object has been inactive since Build, so it is switched on before its animation is
  // triggered. The trigger carries the name of the clip added there.
  animatorBestScoreEffect->gameObject().SetActive(true);
  newBestMoment->Begin();
  animatorBestScoreEffect->SetTrigger("NewBest");
}

// --- Buttons ---

void Result::DoubleDiamondReward() {
  if (!hasRun_ || doubled_ || numDiamondReward <= 0 || leaving_) return;
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;
  // Paid once, by the amount asked for, even if the screen is gone when the
  // video ends; a second answer pays nothing.
  auto paid = std::make_shared<bool>(false);
  // Fixed at the press, because numDiamondReward itself is doubled later in the callback.
  const int32_t amount = numDiamondReward;
  auto alive = gameObject().Weak();
  ads->ShowRewardVideo(RewardType::Custom, [this, alive, paid, amount] {
    if (*paid) return;
    *paid = true;
    ProfileHelper& profile = ProfileHelper::Instance();
    // Pays through the profile alone and touches no member of the screen, so it can come before
    // the check that the screen still exists. The members below may be used just after that check.
    profile.SetCurrentDiamond(profile.CurrentDiamond() + amount);
    const auto object = alive.lock();
    if (!object || object->IsDestroyed() || doubled_) return;
    doubled_ = true;
    // For a reward of 18, the profile gets another 18, the label counts from 18 to 36 and 18
    // diamonds fly, since the first 18 flew when the screen opened.
    const int32_t old = numDiamondReward;
    numDiamondReward *= 2;
    SetShown(btnX2Diamond, false);
    platform::EffectPlayer::Instance().PlayOneShot(clip_Money);
    CountLabel(old, numDiamondReward, false);
    DiamondFlight::FlyFrom(RewardIcon(), amount, kCountDelay + kCountSeconds);
  });
}

void Result::PlayAgaint() {
  if (!hasRun_ || leaving_) return;
  leaving_ = true;
  if (AudioBackground::IsInstanceValid()) AudioBackground::Instance().StopBackgroundMusic();
  // The effect player is shared and outlives this screen, so a fanfare still sounding would run on
  // into the next run.
  platform::EffectPlayer::Instance().source(kSecondSource).Stop();
  SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{result_.songData}, false);
}

// leaving_ is not set here but in PlayAgaint, so the screen's other buttons keep working if the
// video brings no reward.
void Result::PlayAgaintAds() {
  if (!hasRun_ || leaving_) return;
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;
  auto alive = gameObject().Weak();
  ads->ShowRewardVideo(RewardType::Custom, [this, alive] {
    // PlayAgaint tests leaving_ again, which covers a player who chose another way out before the
    // reward arrived.
    if (auto object = alive.lock(); object && !object->IsDestroyed()) PlayAgaint();
  });
}

void Result::FavoriteClicked() {
  if (!hasRun_) return;
  SongManager& songs = SongManager::Instance();
  songs.SetFavorite(result_.songData, !songs.IsFavorite(result_.songData));
  // Reads the state back from the song manager, so the icon shows what was stored rather than what
  // was asked for.
  ShowFavorite();
}

// Shared by the menu button, the back key and OnSet's refusal of bad data, hence no test of
// hasRun_. leaving_ keeps a second press from opening home twice.
void Result::OpenSceneMenu() {
  if (leaving_) return;
  leaving_ = true;
  SceneManager::Instance().OpenScene(Scenes::Music_, std::any(GroupHomeSceneType::SongList), false);
}

void Result::ShowVideoAds() {
  AnalyticsHelper::Instance().LogRewardVideoButtonClicked(ToString(Scenes::Shop), "");
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;
  // The ad manager pays; the diamonds it paid fly from the button to the counter.
  const int32_t before = ProfileHelper::Instance().CurrentDiamond();
  GameObject* button = freeDiamondsButton_;
  // Holds the button weakly and does not capture the screen, so an answer that comes after the
  // screen is gone does nothing.
  ads->ShowRewardVideo(RewardType::Ruby, [before, source = button ? button->Weak() : std::weak_ptr<GameObject>()] {
    if (auto from = source.lock(); from && !from->IsDestroyed())
      DiamondFlight::FlyFrom(from.get(), ProfileHelper::Instance().CurrentDiamond() - before);
  });
}

GameObject* Result::RewardIcon() const { return rewardIcon_; }

}  // namespace tilefall
