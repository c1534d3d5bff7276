// The gallery's journeys and states, in the order they are drawn.
#include "gallery/gallery_states.h"

#include <any>

#include "core/navigation/run_request.h"
#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"
#include "core/startup/game_initializer.h"
#include "gallery/game_driving.h"
#include "gallery/gallery_session.h"
#include "gameplay/hit_feedback.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_access.h"
#include "gameplay/run_pause.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "profile/daily_reward_manager.h"
#include "screens/home/diamond_flight.h"
#include "screens/popups/daily_reward_pop_up.h"
#include "screens/songlist/song_item_view.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "screens/popups/message_box_data_model.h"
#include "screens/run_end_scenes.h"
#include "screens/runend/continue.h"
#include "screens/settings/setting_scene_controller.h"
#include "platform/ui/ui_scroll_list.h"
#include "screens/songlist/song_item_view.h"
#include "screens/songlist/song_list_scene_controller.h"
#include "screens/songlist/song_list_view.h"
#include "screens/splash/splash_screen_controller.h"
#include "services/ads/ad_helper.h"
#include "services/ads/simulated_ad_overlay.h"

namespace tilefall::gallery {
namespace {

using From = GalleryState::From;

// --- Moments of reward ---

bool DiamondsFlying() { return DiamondFlight::Current() && DiamondFlight::Current()->flying(); }

// Today's reward claimed a moment ago: its diamonds burst out of the popup.
bool DailyRewardClaimed(GallerySession& s) {
  // Sets the reward back to its first day and claimable, whatever earlier states of the journey
  // did with it, before the popup opens and reads it.
  DailyRewardManager& reward = DailyRewardManager::Instance();
  reward.dayIndex = 0;
  reward.claimable = true;
  reward.UpdateRewards();
  if (!OpenPopup(s, GetSceneName(Scenes::Reward_))) return false;
  // Another popup may lie on top, in which case the cast gives null and the state counts as
  // unreached.
  auto* popup = dynamic_cast<DailyRewardPopUp*>(s.stack().Top());
  if (!popup) return false;
  popup->Claim();
  // Stops at four fifths of the burst, while the diamonds should still be in the air. The line
  // below confirms it, so a moment missed is reported rather than drawn.
  s.StepSeconds(DiamondFlight::kBurstSeconds * 0.8);
  return TopIs(s, GetSceneName(Scenes::Reward_)) && DiamondsFlying();
}

// A run given up at its first offer with a new best score and a reward: the
// result as the best's banner has landed and the reward's diamonds fly to the
// counter (the interstitial after the run closed as it comes).
bool ResultMoments(GallerySession& s) {
  // Opens its own run instead of using one left by an earlier state, then plays it to the first
  // offer. The score and tiles are written into the run while that offer is up.
  if (!OpenRun(s, "twinkle")) return false;
  Continue* offer = DieAndOffer(s, 2);
  OnManager* run = OnManager::Instance();
  if (!offer || !run || !run->chart()) return false;
  // Must be set before FinishGame, which ends the run these numbers belong to.
  OnManagerAccess::Score(*run) = 9999;
  // Multiplied before it is divided, since 6 / 10 alone would be 0 in whole numbers: 50 notes give
  // 30 tiles, 47 give 28.
  OnManagerAccess::NTiles(*run) = run->noteCount() * 6 / 10;  // 60 %: a reward
  offer->FinishGame();
  const std::string result = GetSceneName(Scenes::Finish);
  if (!s.StepUntil([&] { return s.stack().IsOpen(result); }, 5)) return false;
  // Fifteen steps of 0.1 s pass 1.5 s in all. Looking after each one closes an ad within a tenth
  // of a second of its showing, so it neither covers the result nor holds it up for long.
  for (int i = 0; i < 15; ++i) {
    s.StepSeconds(0.1);
    if (auto* overlay = Find<SimulatedAdOverlay>(); overlay && overlay->visible()) overlay->CloseAd();
  }
  return s.stack().IsOpen(result) && DiamondsFlying();
}

// A priced song just bought on its card in the premium tab, its moment under way.
bool SongBought(GallerySession& s) {
  // Opens nothing itself: as a Home state it follows ReturnHome, which has just opened the song
  // list.
  auto* songs = Find<SongListSceneController>();
  if (!songs) return false;
  // Given here so that the purchase does not hang on what earlier states left in the purse.
  ProfileHelper::Instance().SetCurrentDiamond(5000);
  songs->ShowTab(1);
  s.StepSeconds(0.5);
  std::vector<SongItemView*> items;
  songs->gameObject().GetComponentsInChildren(items);
  for (SongItemView* item : items) {
    // Buys the first priced card and returns from inside the loop, so one song at most is bought.
    // If it is not owned after 0.2 s, or no card is priced, the state is unreached.
    if (item->lockState() != SongLockState::Priced) continue;
    item->BuySong();
    s.StepSeconds(0.2);
    return item->lockState() == SongLockState::Owned;
  }
  return false;
}

// The song list on `tab` with the first song `pick` takes in view, and that song
// tapped where its lock covers it: the answer it gives, opened over the list.
bool TappedLockedSong(GallerySession& s, SongListType tab, const std::function<bool(const SongDataModel&)>& pick) {
  // Shows the tab, scrolls to the first song that `pick` accepts, taps its card and waits for the
  // notice. It returns false when the panel, the list, a fitting song or its card is not there.
  if (!OpenHomePanel(s, GroupHomeSceneType::SongList)) return false;
  auto* panel = Find<SongListSceneController>();
  if (!panel) return false;
  panel->ShowTab(static_cast<int32_t>(tab));
  s.StepSeconds(0.5);
  SongListView* list = panel->LviewSongList[static_cast<size_t>(tab)];
  // A null list ends the loop before its first turn and falls through to the false below.
  for (size_t i = 0; list && i < list->songs.size(); ++i) {
    if (!pick(*list->songs[i])) continue;
    // The scroll gets two frames to take effect before the card is asked for, as ItemAt may have
    // none for a song.
    list->itemScrollList->ScrollToItem(static_cast<int32_t>(i));
    s.StepFrames(2);
    SongItemView* item = list->ItemAt(static_cast<int32_t>(i));
    if (!item) return false;
    item->OnSongBuyItemClicked();
    const std::string notice = GetSceneName(Scenes::Notice);
    // The comma expression steps half a second and yields true, and runs only when the wait before
    // it held. The states below use the same form to let a screen settle once it has come up.
    return s.StepUntil([&] { return TopIs(s, notice); }, 2) && (s.StepSeconds(0.5), true);
  }
  return false;
}

// --- The journeys ---

std::vector<GalleryJourney> MakeJourneys() {
  // The order of the `add` calls is part of how the states work. A Home state starts from a
  // cleared stack, but a StartUp state takes over whatever the one before it left open, so putting
  // a state between such a pair, or moving one of them, changes what the second finds.
  std::vector<GalleryJourney> journeys;
  auto journey = [&](std::string name, std::function<void()> beforeStart = {}) {
    journeys.push_back({std::move(name), std::move(beforeStart), {}});
  };
  // Appends to the journey begun last, so `journey` has to be called before the first `add`.
  auto add = [&](std::string screen, std::string state, From from, std::function<bool(GallerySession&)> enter) {
    journeys.back().states.push_back({std::move(screen), std::move(state), from, std::move(enter)});
  };
  // The state lambdas copy this string, as they are kept long after this function has returned.
  const std::string kSplash = GetSceneName(Scenes::FirstLoad);

  // --- The game as a new player starts it, then every screen from home ---
  journey("main");
  // The first state of a fresh session: it waits for the splash screen itself, then gives it ten
  // frames while the game is still starting.
  add("splash", "loading", From::StartUp, [kSplash](GallerySession& s) {
    return s.StepUntil([&] { return TopIs(s, kSplash) && Find<SplashScreenController>(); }, 5) &&
           (s.StepFrames(10), true);
  });
  // Lets the start-up run on to home, where the reward popup is expected to open by itself.
  add("daily_reward", "day_1", From::StartUp, [](GallerySession& s) {
    if (!s.StartToHome()) return false;
    const std::string reward = GetSceneName(Scenes::Reward_);
    return s.StepUntil([&] { return TopIs(s, reward); }, 5) && (s.StepSeconds(1), true);
  });
  // Closes the popup that day_1 left open, with two frames to let it go, before the profile is
  // prepared and the reward opened again.
  add("daily_reward", "day_with_lives", From::StartUp, [](GallerySession& s) {
    s.stack().CloseTop(false);
    s.StepFrames(2);
    PrepareProfile(s);
    return DailyRewardWithLives(s);
  });

  add("home", "song_list", From::Home, [](GallerySession& s) { return OpenHomePanel(s, GroupHomeSceneType::SongList); });
  add("home", "settings", From::Home, [](GallerySession& s) { return OpenHomePanel(s, GroupHomeSceneType::SettingUI); });
  add("home", "battle", From::Home, [](GallerySession& s) { return OpenHomePanel(s, GroupHomeSceneType::BattleHome); });

  // The first number is the tab. The second is how far the list is scrolled, from 0 at the top to
  // 1 at the bottom.
  add("song_list", "top", From::Home, [](GallerySession& s) { return SongListTab(s, 0, 0); });
  add("song_list", "scrolled", From::Home, [](GallerySession& s) { return SongListTab(s, 0, 0.6f); });
  add("song_list", "bottom", From::Home, [](GallerySession& s) { return SongListTab(s, 0, 1); });
  add("song_list", "premium", From::Home, [](GallerySession& s) { return SongListTab(s, 1, 0); });
  add("song_list", "favourites", From::Home, [](GallerySession& s) { return SongListTab(s, 2, 0); });

  // Opens the same panel as home's "settings", so that it also appears under its own screen and on
  // that screen's sheet.
  add("settings", "panel", From::Home, [](GallerySession& s) { return OpenHomePanel(s, GroupHomeSceneType::SettingUI); });
  add("settings", "calibration", From::Home, [](GallerySession& s) {
    if (!OpenHomePanel(s, GroupHomeSceneType::SettingUI)) return false;
    auto* settings = Find<SettingSceneController>();
    if (!settings) return false;
    settings->StartCalibration();
    s.StepSeconds(0.5);
    return true;
  });
  // Goes on from the calibration started by the state above, 3 s later, and is reached only if
  // that is still running.
  add("settings", "calibration_counting", From::StartUp, [](GallerySession& s) {
    s.StepSeconds(3);  // past the count-in: the taps are counted
    auto* settings = Find<SettingSceneController>();
    return settings && settings->calibration().running();
  });

  add("language_popup", "open", From::Home,
      [](GallerySession& s) { return OpenPopup(s, GetSceneName(Scenes::Language)); });

  // The text is looked up when the state is entered, not when the list is built. The list is built
  // once for the process, so a text taken then would keep one language in every later session.
  add("message_box", "ok", From::Home, [](GallerySession& s) {
    return MessageBox(s, MessageBoxDataModel(platform::Localization::Get("er_save_failed"), nullptr));
  });
  add("message_box", "yes_no", From::Home, [](GallerySession& s) {
    using platform::Localization;
    return MessageBox(s, MessageBoxDataModel(Localization::Get("pu_not_enough_diamonds"), Localization::Get("btn_yes"),
                                             nullptr, Localization::Get("btn_no"), nullptr));
  });
  add("message_box", "message_only", From::Home, [](GallerySession& s) {
    MessageBoxDataModel data(platform::Localization::Get("pu_feedback_thanks"), nullptr);
    data.style = PopUpStyle::NONE;
    return MessageBox(s, std::move(data));
  });
  add("exit", "open", From::Home, [](GallerySession& s) { return OpenPopup(s, GetSceneName(Scenes::ExitGame)); });
  add("rating_prompts", "rate_stars", From::Home,
      [](GallerySession& s) { return OpenPopup(s, GetSceneName(Scenes::Rate1)); });
  add("rating_prompts", "rate_store", From::Home,
      [](GallerySession& s) { return OpenPopup(s, GetSceneName(Scenes::Rate2)); });
  add("survey", "open", From::Home, [](GallerySession& s) { return OpenPopup(s, kSurveyScene); });

  // Begins the chain of run, continue, ad and result states that follow, each a StartUp state
  // acting on the same run, as far as "given_up".
  add("run", "start_banner", From::Home, [](GallerySession& s) { return OpenRun(s, "twinkle") && (s.StepSeconds(0.5), true); });
  // Plays on in the run opened above. The playing is switched off again by the next state, which
  // needs the run to fail.
  add("run", "playing", From::StartUp, [](GallerySession& s) {
    StartPlaying();
    s.StepSeconds(4);
    // Shot just after a hit, its rating word fresh over the tile.
    s.StepUntil([] {
      const OnManager* run = OnManager::Instance();
      const platform::UILabel* word = run && run->field().hitFeedback ? run->field().hitFeedback->shownWord() : nullptr;
      // A word still almost opaque has just appeared, which is how a fresh hit is told from a
      // fading one.
      return word && word->alpha() > 0.95f;
    }, 2);
    // The wait's own result is not used: with no fresh word within 2 s the shot is still taken,
    // provided the run has started and is not dead.
    return OnManager::Instance() && OnManager::Instance()->runState().started && !OnManager::Instance()->runState().dead;
  });
  // With nobody playing, the run is left to die. Both the status and the blink flag are awaited,
  // so the shot falls on a frame where the flag is set.
  add("run", "death_blink", From::StartUp, [](GallerySession& s) {
    StopPlaying();
    return s.StepUntil([] {
      const OnManager* run = OnManager::Instance();
      return run && run->runDeath().deadStatus == DeadStatus::BLINKING && run->runDeath().blink;
    }, 20);
  });
  // Nothing is pressed here: the offer is awaited as it follows the death shown in the state
  // above.
  add("continue", "price_1st", From::StartUp, [](GallerySession& s) {
    const std::string offer = GetSceneName(Scenes::Continue);
    return s.StepUntil([&] { return TopIs(s, offer); }, 20) && (s.StepSeconds(1), true);
  });
  // The diamonds are lowered while the offer is already open, and half a second lets it show the
  // change.
  add("continue", "too_few_diamonds", From::StartUp, [](GallerySession& s) {
    if (!Offer(s)) return false;
    ProfileHelper::Instance().SetCurrentDiamond(2);
    s.StepSeconds(0.5);
    return true;
  });
  // The state above left 2 diamonds, so the purse is filled again before the offer is taken.
  add("run", "revived_waiting", From::StartUp, [](GallerySession& s) {
    ProfileHelper::Instance().SetCurrentDiamond(1250);
    s.StepFrames(2);
    return Revive(s);
  });
  // The second death of the same run, after the revival above. The third state below revives once
  // more and dies again, so each price is reached by really going through the earlier ones.
  add("continue", "price_2nd", From::StartUp, [](GallerySession& s) { return DieAndOffer(s, 3) != nullptr; });
  add("continue", "price_3rd", From::StartUp,
      [](GallerySession& s) { return Revive(s) && DieAndOffer(s, 3) != nullptr; });
  // Declines the third offer, and the ad that comes after it is awaited for up to 10 s. It is left
  // open for "given_up", which goes on to the result.
  add("ad_overlay", "interstitial", From::StartUp, [](GallerySession& s) {
    Continue* offer = Offer(s);
    if (!offer) return false;
    offer->FinishGame();
    return s.StepUntil([] {
      auto* overlay = Find<SimulatedAdOverlay>();
      return overlay && overlay->visible();
    }, 10) && (s.StepSeconds(0.5), true);
  });
  add("result", "given_up", From::StartUp, [](GallerySession& s) { return ResultUp(s); });
  // The run a second into its song, held still by the pause button: the pause panel over the field.
  add("run", "paused", From::Home, [](GallerySession& s) {
    if (!OpenRun(s, "twinkle")) return false;
    OnManager::Instance()->OnStartGame();
    s.StepSeconds(1);
    // The pause can be refused, and the state is then unreached rather than drawn as an ordinary
    // running field.
    if (!OnManager::Instance()->PauseRun()) return false;
    return s.StepUntil([&] { return TopIs(s, kPausePanelScene); }, 2) && (s.StepSeconds(0.5), true);
  });
  add("result", "finished", From::Home, [](GallerySession& s) { return PlayToTheEnd(s, "odetojoy"); });
  add("result", "new_best", From::Home, [](GallerySession& s) { return PlayToTheEnd(s, "minuet"); });

  // Stops any playing left on, so that nothing taps while the song loads. The shot is taken 0.3 s
  // after the scene is asked for, before the loading has come to an end.
  add("run", "downloading", From::Home, [](GallerySession& s) {
    StopPlaying();
    const auto song = CatalogueSong("swanlake");
    if (!song) return false;
    SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{song});
    s.StepSeconds(0.3);
    DismissAd(s);
    return OnManager::Instance() != nullptr;
  });
  // Stays on the run opened above, which the session keeps without a network, and waits until a
  // failure is recorded.
  add("run", "download_failed", From::StartUp, [](GallerySession& s) {
    if (!s.StepUntil([] { return OnManager::Instance() && !OnManager::Instance()->runLoading().failure.empty(); }, 30))
      return false;
    // The error's buttons come up after a delay of their own; half a second more has them in the
    // shot.
    s.StepSeconds(OnManager::kErrorButtonsDelay + 0.5);
    return true;
  });

  // Asks for the video straight from the ad helper, with no screen that offers it, and shows it
  // one second in.
  add("ad_overlay", "reward_video", From::Home, [](GallerySession& s) {
    AdHelper* ads = AdHelper::Instance();
    if (!ads) return false;
    ads->ShowRewardVideo(RewardType::Ruby);
    s.StepSeconds(1);
    return true;
  });
  // Six more seconds of the same video, so the shot is 7 s after it was asked for.
  add("ad_overlay", "reward_earned", From::StartUp, [](GallerySession& s) {
    s.StepSeconds(6);
    return true;
  });
  add("daily_reward", "diamonds_flying", From::Home, [](GallerySession& s) { return DailyRewardClaimed(s); });
  add("result", "new_best_moment", From::Home, [](GallerySession& s) { return ResultMoments(s); });
  add("song_list", "song_bought", From::Home, [](GallerySession& s) { return SongBought(s); });
  // Left showing on purpose of the shot; ReturnHome hides it before the next Home state.
  add("loading_overlay", "shown", From::Home, [](GallerySession& s) {
    s.stack().loadingOverlay().Show(0.6f, 0, 0);
    s.StepFrames(2);
    return s.stack().loadingOverlay().IsVisible();
  });

  // A tap on a song that cannot be had yet answers; last, as the player's
  // diamonds are brought below every price for it.
  add("song_list", "level_locked", From::Home, [](GallerySession& s) {
    // At level 3, a song that unlocks at level 5 is taken and one that unlocks at level 3 is
    // passed over.
    return TappedLockedSong(s, SongListType::Normal, [](const SongDataModel& song) {
      return song.LvToUnlock > ProfileHelper::Instance().Level();
    });
  });
  add("song_list", "not_enough_diamonds", From::Home, [](GallerySession& s) {
    ProfileHelper::Instance().SetCurrentDiamond(20);
    return TappedLockedSong(s, SongListType::Premium, [](const SongDataModel& song) {
      // Leaves the price as the one thing in the way: with 20 diamonds a song at 50 is taken and
      // one at 20 is not. Songs already bought or above the player's level are passed over, as
      // their tap would not be about diamonds.
      return song.pricePrimary > ProfileHelper::Instance().CurrentDiamond() && !SongManager::Instance().IsBought(song.storeID) &&
             song.LvToUnlock <= ProfileHelper::Instance().Level();
    });
  });

  // --- A start-up whose profile cannot be read: the splash screen's errors ---
  journey("start-up errors", MakeProfileUnreadable);
  // The profile was made unreadable before the first scene opened, so after 5 s the splash screen
  // should still be on top. No state of this journey starts from home, so ReturnHome is not called
  // in it.
  add("splash", "error_profile", From::StartUp, [kSplash](GallerySession& s) {
    s.StepSeconds(5);
    return TopIs(s, kSplash) && Find<SplashScreenController>();
  });
  // This and the states after it do not start the game again: each shows another error key on the
  // splash screen that the unreadable profile keeps open.
  add("splash", "error_version", From::StartUp,
      [](GallerySession& s) { return SplashWithError(s, GameInitializer::kVersionFailedKey); });
  add("splash", "error_config", From::StartUp,
      [](GallerySession& s) { return SplashWithError(s, GameInitializer::kConfigFailedKey); });
  add("splash", "error_texts", From::StartUp,
      [](GallerySession& s) { return SplashWithError(s, GameInitializer::kLocalizationFailedKey); });
  add("splash", "error_catalogue", From::StartUp,
      [](GallerySession& s) { return SplashWithError(s, GameInitializer::kStoreDataFailedKey); });
  return journeys;
}

}  // namespace

// Built on the first call and kept until the process ends. As the list is const, references to it
// and pointers to its states stay valid.
const std::vector<GalleryJourney>& GalleryJourneys() {
  static const std::vector<GalleryJourney> journeys = MakeJourneys();
  return journeys;
}

// Flattens the journeys in drawing order. The pointers lead into the list kept by GalleryJourneys,
// and only the vector holding them is new on each call.
std::vector<const GalleryState*> GalleryStates() {
  std::vector<const GalleryState*> states;
  for (const GalleryJourney& journey : GalleryJourneys())
    for (const GalleryState& state : journey.states) states.push_back(&state);
  return states;
}

// Clears whatever the last state left, outermost things first: the playing, an ad and the loading
// overlay go before the popups are closed, and then the song list is opened. DrawJourney calls it
// before a Home state and takes false as the end of home for that session.
bool ReturnHome(GallerySession& session) {
  auto& stack = session.stack();
  StopPlaying();
  DismissAd(session);
  stack.loadingOverlay().Hide();
  // Closes down to the bottom screen, with two frames for each closing to take effect. The limit
  // of ten keeps a stack that will not shrink from looping for ever.
  for (int i = 0; i < 10 && stack.StackSize() > 1; ++i) {
    stack.CloseTop(false);
    session.StepFrames(2);
  }
  if (!OpenHomePanel(session, GroupHomeSceneType::SongList)) return false;
  // Earlier states may have left the premium or favourites tab showing, so the first tab is put
  // back to give each Home state the same start.
  if (auto* songs = Find<SongListSceneController>()) songs->ShowTab(0);
  session.StepFrames(2);
  return true;
}

}  // namespace tilefall::gallery
