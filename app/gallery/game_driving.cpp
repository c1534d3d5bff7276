// --- Index ---
// Finding things in the world · start-up · home and its panels · the song list ·
// popups · the run, its continue offer and its result
#include "gallery/game_driving.h"

#include <sys/stat.h>

#include <functional>

#include "core/catalogue/song_data_model.h"
#include "core/game_manager.h"
#include "core/navigation/run_request.h"
#include "core/navigation/scene_manager.h"
#include "core/startup/game_initializer.h"
#include "gallery/gallery_session.h"
#include "gameplay/on_manager.h"
#include "gameplay/player_bot.h"
#include "gameplay/run_counters.h"
#include "platform/application.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/ui_scroll_list.h"
#include "profile/daily_reward_manager.h"
#include "profile/high_score_manager.h"
#include "profile/profile_helper.h"
#include "screens/popups/message_box_data_model.h"
#include "screens/runend/continue.h"
#include "screens/songlist/song_list_scene_controller.h"
#include "screens/splash/splash_screen_controller.h"
#include "services/ads/simulated_ad_overlay.h"

namespace tilefall::gallery {

using platform::GameObject;

// --- Finding things in the world ---

bool TopIs(GallerySession& s, const std::string& name) { return s.stack().TopSceneName() == name; }

// Closes up to three ads in a row, giving the game half a second after each to settle or bring up
// another. Returns at once when no overlay is visible, and the bound ends the loop even if one
// stays up.
void DismissAd(GallerySession& s) {
  for (int i = 0; i < 3; ++i) {
    auto* overlay = Find<SimulatedAdOverlay>();
    if (!overlay || !overlay->visible()) return;
    overlay->CloseAd();
    s.StepSeconds(0.5);
  }
}

// True only when the popup is on top of the stack after its second, so one that opened beneath
// another counts as not reached.
bool OpenPopup(GallerySession& s, const std::string& name, std::any data) {
  s.stack().OpenPopup(name, std::move(data));
  s.StepSeconds(1);
  return TopIs(s, name);
}

// --- Start-up ---

// The step that loads the profile fails: its "userdata" is a folder, which no
// read gets through, so the splash screen offers a retry.
void MakeProfileUnreadable() {
  // mkdir makes a single level and leaves anything already at the path as it is, so the data
  // folder must exist and hold no profile file yet.
  const std::string path = platform::Application::persistentDataPath() + "/" + ProfileHelper::USER_DATA_FILE;
  mkdir(path.c_str(), 0700);
}

// Calls the initializer's failure display directly, so no start-up step has to fail. False when no
// active splash screen is found or it has no initializer yet.
bool SplashWithError(GallerySession& s, const char* key) {
  auto* splash = Find<SplashScreenController>();
  if (!splash || !splash->gameInit) return false;
  splash->gameInit->ShowFailure(key);
  s.StepSeconds(1);
  return true;
}

// --- Home and its panels ---

bool OpenHomePanel(GallerySession& s, GroupHomeSceneType panel) {
  s.stack().OpenScreen(GetSceneName(Scenes::Music_), std::any(panel));
  s.StepSeconds(1);
  // A stack of one means home stands alone; a popup still open over it makes this false.
  return s.AtHome() && s.stack().StackSize() == 1;
}

// Meant to run once on a fresh profile, since push_back does not look for an entry already there.
// The change is announced after all the writes, so listeners see the finished profile, and two
// frames let them react.
void PrepareProfile(GallerySession& s) {
  ProfileHelper& profile = ProfileHelper::Instance();
  profile.SetCurrentDiamond(1250);
  if (auto* bought = profile.MutableListBoughtSongs()) bought->push_back("christmas");
  profile.ListFavoriteSongs() = {"twinkle", "canon", "christmas"};
  HighScoreManager& scores = HighScoreManager::Instance();
  const struct {
    const char* song;
    int32_t score, stars;
  } records[] = {{"odetojoy", 100000, 3}, {"frerejacques", 300, 2}, {"christmas", 120, 1}};
  for (const auto& record : records) {
    scores.UpdateHighScore(record.song, record.score, ScoreType::Score);
    scores.UpdateHighScore(record.song, record.stars, ScoreType::Star);
  }
  scores.RefreshMetric();
  DailyRewardManager& reward = DailyRewardManager::Instance();
  if (reward.Claimable()) reward.ClaimToday();
  profile.AnnouceDataChanged();
  s.StepFrames(2);
}

// Tries the streak's days from 0 and stops at the first that gives lives. UpdateRewards has to
// follow each change of dayIndex, before LivesToday is read. False when no day of the streak gives
// lives.
bool DailyRewardWithLives(GallerySession& s) {
  DailyRewardManager& reward = DailyRewardManager::Instance();
  for (int32_t day = 0; day < DailyRewardManager::kStreakLength; ++day) {
    reward.dayIndex = day;
    reward.claimable = true;
    reward.UpdateRewards();
    if (reward.LivesToday() > 0) break;
  }
  if (reward.LivesToday() <= 0) return false;
  const bool shown = OpenPopup(s, GetSceneName(Scenes::Reward_));
  // Cleared only after the popup has had its second to open with the reward claimable, and whether
  // or not it opened.
  reward.claimable = false;
  return shown;
}

// --- The song list ---

namespace {

// The home screen's longest list: the song list's tab.
platform::UIScrollList* SongListRows() {
  // Inactive or destroyed branches are skipped whole. On equal row counts the first list found
  // stays; null when no enabled list is active.
  platform::UIScrollList* longest = nullptr;
  std::function<void(const GameObject&)> walk = [&](const GameObject& object) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    if (auto* list = object.GetComponent<platform::UIScrollList>(); list && list->enabled())
      if (!longest || list->itemCount() > longest->itemCount()) longest = list;
    for (const auto& child : object.children()) walk(*child);
  };
  for (const auto& scene : platform::Engine::Instance().loadedSceneList())
    for (const auto& root : scene->roots()) walk(*root);
  return longest;
}

}  // namespace

bool SongListTab(GallerySession& s, int32_t tab, float scrolledShare) {
  if (!OpenHomePanel(s, GroupHomeSceneType::SongList)) return false;
  auto* controller = Find<SongListSceneController>();
  if (!controller) return false;
  controller->ShowTab(tab);
  s.StepSeconds(0.5);
  // The share runs from 0 (top) to 1 (end): with a maximum of 2000, 0.5 scrolls to 1000. The wait
  // before it lets the new tab fill its rows, on which the maximum depends.
  if (auto* rows = SongListRows()) rows->SetScrollPosition(rows->maxScrollPosition() * scrolledShare);
  s.StepSeconds(0.5);
  return true;
}

// --- Popups ---

bool MessageBox(GallerySession& s, MessageBoxDataModel data) {
  return OpenPopup(s, GetSceneName(Scenes::Notice), std::any(std::move(data)));
}

// --- The run, its continue offer and its result ---

std::shared_ptr<SongDataModel> CatalogueSong(const std::string& storeId) {
  // Null both when the store data is not there yet and when no song has the id; null entries in
  // the list are passed over.
  const auto store = GameManager::Instance().StoreData();
  if (!store) return nullptr;
  for (const auto& song : store->listAllSongs)
    if (song && song->storeID == storeId) return song;
  return nullptr;
}

namespace {

// The bot that plays the run while the gallery wants it played (none until then).
PlayerBot* FindBot() {
  // Looks at the persistent roots directly because Find skips inactive objects, and a stopped bot
  // is inactive. With Find, StartPlaying would miss it and add a second bot.
  if (const platform::Scene* persistent = platform::Engine::Instance().PersistentScene())
    for (const auto& root : persistent->roots())
      if (auto* bot = root->GetComponent<PlayerBot>()) return bot;
  return nullptr;
}

}  // namespace

void StopPlaying() {
  // The bot is switched off, not destroyed, so the next StartPlaying wakes the same one.
  if (PlayerBot* bot = FindBot()) bot->gameObject().SetActive(false);
}
void StartPlaying() {
  if (PlayerBot* bot = FindBot()) {
    bot->gameObject().SetActive(true);
    return;
  }
  platform::Engine& engine = platform::Engine::Instance();
  GameObject* object = engine.CreateObject("[GalleryBot]");
  // Moves the bot to the persistent scene, the one place FindBot looks, and lets it outlive scene
  // changes.
  engine.DontDestroyOnLoad(object);
  object->AddComponent<PlayerBot>();
}

bool OpenRun(GallerySession& s, const std::string& storeId) {
  // A bot still active from an earlier run would start playing this one, which must wait for its
  // start tap.
  StopPlaying();
  // This count is static and would otherwise carry over from the run before.
  Static::countPSContinuePopup = 0;
  const auto song = CatalogueSong(storeId);
  if (!song) return false;
  SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{song});
  // The manager may not exist until its scene has opened, so the instance is tested before its run
  // state on each check.
  const bool loaded = s.StepUntil([] { return OnManager::Instance() && OnManager::Instance()->runState().loadedData; }, 20);
  DismissAd(s);
  return loaded;
}

Continue* DieAndOffer(GallerySession& s, double playSeconds) {
  StartPlaying();
  s.StepSeconds(playSeconds);
  // With the bot off nothing hits the tiles, so the run dies by itself and the wait below sees the
  // offer come up. Null when it does not come within the limit.
  StopPlaying();
  const std::string offer = GetSceneName(Scenes::Continue);
  if (!s.StepUntil([&] { return TopIs(s, offer); }, 20)) return nullptr;
  s.StepSeconds(1);
  return dynamic_cast<Continue*>(s.stack().Top());
}

Continue* Offer(GallerySession& s) {
  return TopIs(s, GetSceneName(Scenes::Continue)) ? dynamic_cast<Continue*>(s.stack().Top()) : nullptr;
}

bool Revive(GallerySession& s) {
  Continue* offer = Offer(s);
  if (!offer) return false;
  offer->ContinueGame();
  // The comma expression steps half a second more only once the revival is seen, then yields true;
  // a wait that runs out gives false at once.
  return s.StepUntil([] { return OnManager::Instance() && OnManager::Instance()->runDeath().deadStatus == DeadStatus::REVIVED; }, 5) &&
         (s.StepSeconds(0.5), true);
}

bool ResultUp(GallerySession& s) {
  const std::string result = GetSceneName(Scenes::Finish);
  if (!s.StepUntil([&] { return s.stack().IsOpen(result); }, 600)) return false;
  // The interstitial that follows a run comes in on its own time and holds the
  // game's while it shows.
  for (int i = 0; i < 4; ++i) {
    // Four rounds, because the ad may come up late. The result must still be open afterwards,
    // which the return checks again.
    s.StepSeconds(1);
    DismissAd(s);
  }
  s.StepSeconds(0.5);
  return s.stack().IsOpen(result);
}

bool PlayToTheEnd(GallerySession& s, const std::string& storeId) {
  if (!OpenRun(s, storeId)) return false;
  StartPlaying();
  s.SetDrawingEveryFrame(false);  // nothing is shot until the result: the run goes faster undrawn
  const std::string result = GetSceneName(Scenes::Finish);
  const bool ended = s.StepUntil([&] { return s.stack().IsOpen(result); }, 600);
  // Reached whether or not the run ended, so later states are drawn again. A run that did not end
  // skips ResultUp and its second long wait.
  s.SetDrawingEveryFrame(true);
  StopPlaying();
  return ended && ResultUp(s);
}

}  // namespace tilefall::gallery
