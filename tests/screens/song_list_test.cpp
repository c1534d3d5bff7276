// The song list panel on its layout: what each lock state shows, the actions
// that fit it, the tabs, refreshes in place and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/messaging/message_bus.h"
#include "home_test_support.h"
#include "platform/debug.h"
#include "core/navigation/project_constants.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/render/font_cache.h"
#include "platform/render/label_fit.h"
#include "profile/high_score_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_list.h"
#include "profile/song_manager.h"
#include "screens/popups/message_box_controller.h"
#include "screens/run_end_scenes.h"
#include "services/analytics/engine_analytics.h"

namespace tilefall {
namespace {

using platform::UILabel;

// Builds on the home screen fixture with two readers: the text of a label in a song row, and how
// often a name stands in the `opened` record. The tests act through taps, keys or manager calls,
// then check the row, the managers and that record together, so a change in the row alone does not
// pass.
class SongListTest : public testing::HomeScreenTest {
 protected:
  std::string Text(SongItemView& item, const std::string& path) {
    auto* label = item.layout()->Find<UILabel>(path);
    return label ? label->text() : "<none>";
  }
  // Counts repeats as well, which lets the double-tap tests tell one opened run from two; a name
  // that was not opened gives 0.
  int Opened(const std::string& name) const { return static_cast<int>(std::count(opened.begin(), opened.end(), name)); }
};

// --- Lock states ---

struct LockCase {
  const char* storeId;
  // Compared with the name SongLockStateName gives for the item's state, so the spelling must
  // match that function.
  const char* lock;
  // Parts left out of this set must be hidden. A path written here but missing from `parts` is not
  // checked at all.
  std::set<std::string> shown;  // of the parts below
};

TEST_F(SongListTest, EachLockStateShowsItsControls) {
  OpenHome();
  // The full list that each case is checked against; a new control in the row has to be added here
  // before any case covers it.
  const std::vector<std::string> parts = {"Play",    "WatchAd",     "LockBG",      "PriceTag",    "PriceTag/Icon", "LevelLabel",
                                          "Favorite", "Records",    "Icon/Normal", "Icon/Locked", "Icon/Premium"};
  // Each case names what is visible and thereby what is not: "free1" lists 4 of the 11 parts, so
  // the other 7 must be hidden. "video" shows the price tag without its icon, "paid" shows both.
  const std::vector<LockCase> cases = {
      {"free1", "free", {"Play", "Favorite", "Records", "Icon/Normal"}},
      {"level", "level", {"LockBG", "LevelLabel", "Icon/Locked"}},
      {"video", "video", {"WatchAd", "PriceTag", "Favorite", "Records", "Icon/Premium"}},
      {"paid", "priced", {"LockBG", "PriceTag", "PriceTag/Icon", "Icon/Premium"}},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.storeId);
    SongItemView* item = Item(c.storeId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(SongLockStateName(item->lockState()), c.lock);
    EXPECT_EQ(item->storeID(), c.storeId);
    // The set's count is 0 or 1, so comparing it with the visible state catches a missing control
    // as well as one that should not be there.
    for (const std::string& part : parts) EXPECT_EQ(Shows(*item, part), c.shown.count(part) == 1) << part;
  }
  // The player is at level 100 in these tests, as the level notice further down says, so 101 is
  // the nearest level that still locks.
  EXPECT_EQ(Text(*Item("level"), "LevelLabel"), "Unlocks at level 101");
  EXPECT_EQ(Text(*Item("paid"), "PriceTag/Price"), "x 50");
  EXPECT_TRUE(Shows(*Item("paid"), "BannerNew"));
  EXPECT_TRUE(Shows(*Item("hot"), "BannerHot"));
  EXPECT_FALSE(Shows(*Item("free1"), "BannerHot"));
}

// A title or author too long for its row shrinks to the floor size, then is cut
// with "…" inside its box; a short one is drawn whole at full size.
TEST_F(SongListTest, ALongTitleAndAuthorAreCutWithAnEllipsisInsideTheirBoxes) {
  OpenHome();
  SongItemView& item = *Item("free1");
  item.song->name = "The Longest Song Title Anybody Ever Wrote For A Piano";
  item.song->author = "Somebody With A Very Long Name Indeed, And Friends";
  // The names were changed on the song after the row had been filled from it; the refresh brings
  // them to the labels before they are measured.
  item.Refresh();
  platform::FontCache fonts;
  for (UILabel* label : {item.lbSongTitle, item.lbAuthor}) {
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->text());
    const platform::LabelFit fit = platform::FitLabel(fonts, *label, 1);
    EXPECT_TRUE(fit.cut);
    // The ellipsis takes three bytes in UTF-8, so the last three bytes of the text are compared,
    // not the last character.
    EXPECT_EQ(fit.text.substr(fit.text.size() - 3), "\u2026");
    EXPECT_FLOAT_EQ(fit.scale, label->fitFloor());
    EXPECT_FALSE(fit.TooWide());
  }
  // The control case: a short title in the same kind of row keeps scale 1 and its whole text, so
  // the cut above comes from the length.
  const platform::LabelFit whole = platform::FitLabel(fonts, *Item("free2")->lbSongTitle, 1);
  EXPECT_FALSE(whole.cut);
  EXPECT_EQ(whole.text, "Song free2");
  EXPECT_FLOAT_EQ(whole.scale, 1);
}

TEST_F(SongListTest, BestStarsOrCrownsShowAsFilledMarks) {
  ProfileHelper::Instance().ListHighScore();  // the profile is loaded
  HighScoreManager::Instance().Initialize();
  // The scores are stored before the home screen opens, so the rows must show them without a later
  // refresh.
  HighScoreManager::Instance().UpdateHighScore("free1", 2, ScoreType::Star);
  HighScoreManager::Instance().UpdateHighScore("free2", 1, ScoreType::Crown);
  OpenHome();
  SongItemView& stars = *Item("free1");
  EXPECT_TRUE(Shows(stars, "Records/Stars"));
  EXPECT_FALSE(Shows(stars, "Records/Crowns"));
  // Each mark is a Full and Empty pair of which one is active. A best of 2 stars fills indexes 0
  // and 1 and leaves index 2 empty.
  for (auto [part, shown] : std::vector<std::pair<const char*, bool>>{
           {"Full0", true}, {"Empty0", false}, {"Full1", true}, {"Empty1", false}, {"Full2", false}, {"Empty2", true}})
    EXPECT_EQ(Part(stars, std::string("Records/Stars/") + part)->activeSelf(), shown) << part;
  SongItemView& crowns = *Item("free2");
  EXPECT_TRUE(Shows(crowns, "Records/Crowns"));
  EXPECT_FALSE(Shows(crowns, "Records/Stars"));
  EXPECT_TRUE(Part(crowns, "Records/Crowns/Full0")->activeSelf());
  // One crown fills index 0 only, so index 1 is the first that must stay off.
  EXPECT_FALSE(Part(crowns, "Records/Crowns/Full1")->activeSelf());
}

// --- Actions ---

TEST_F(SongListTest, PlayingAFreeSongOpensItsRun) {
  OpenHome();
  SongItemView& item = *Item("free2");
  TapPart(item, "Play");
  EXPECT_EQ(SceneManager::Instance().CurrentScene(), Scenes::OnManager);
  EXPECT_EQ(requestedSong->storeID, "free2");
}

TEST_F(SongListTest, BuyingWithEnoughDiamondsUnlocksTheSongInPlace) {
  OpenHome();
  SongItemView& item = *Item("cheap");
  TapPart(item, "LockBG");
  EXPECT_TRUE(SongManager::Instance().IsBought("cheap"));
  // The player starts with 20 diamonds and the song costs 10, so 10 are left; charging twice would
  // leave 0.
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), 10);
  EXPECT_EQ(item.lockState(), SongLockState::Owned);
  EXPECT_TRUE(Shows(item, "Play"));
  EXPECT_FALSE(Shows(item, "LockBG"));
  EXPECT_TRUE(Shows(item, "Records"));
  EXPECT_TRUE(Shows(item, "Favorite"));
  EXPECT_FALSE(Shows(item, "PriceTag/Icon"));  // no price left under the play button
  EXPECT_EQ(Text(item, "PriceTag/Price"), "");
  EXPECT_EQ(Opened("OnManager"), 0);  // a bought song waits for its play button
}

TEST_F(SongListTest, BuyingWithTooFewDiamondsChangesNothing) {
  OpenHome();
  SongItemView& item = *Item("paid");
  TapPart(item, "LockBG");
  EXPECT_FALSE(SongManager::Instance().IsBought("paid"));
  // The price is 50 against 20 diamonds. The balance is checked as well as the purchase, so a
  // charge without an unlock would also fail.
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), 20);
  EXPECT_EQ(item.lockState(), SongLockState::Priced);
  EXPECT_TRUE(Shows(item, "LockBG"));
}

TEST_F(SongListTest, AWatchedVideoUnlocksTheSongAndStartsIt) {
  auto network = StartAds();
  OpenHome();
  SongItemView& item = *Item("video");
  // This copies the pointer and is not a reference into the item, because the last check needs the
  // song when `item` may no longer be used.
  const auto song = item.song;  // the run's scene replaces the list and its items
  TapPart(item, "WatchAd");
  StepFrames(3);
  EXPECT_EQ(network->RewardedShows(), 1);
  EXPECT_EQ(Opened("OnManager"), 1);
  EXPECT_EQ(requestedSong->storeID, "video");
  EXPECT_EQ(SongManager::Instance().PlayTimesRemaining(song), 1);
}

TEST_F(SongListTest, AVideoUnlockShowsThePlayButtonWhenTheListComesBack) {
  auto network = StartAds();
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::Watched);
  OpenHome();
  // Unlocking through the manager, without a tap on the row, leaves the list open, so the refresh
  // below can stand for the list coming back.
  SongManager::Instance().UnlockPremiumSong(Item("video")->song, 1);
  Panel().RefeshUI();
  // The item is looked up after the refresh, so no reference to a row is held across it.
  SongItemView& item = *Item("video");
  EXPECT_EQ(item.lockState(), SongLockState::VideoPlays);
  EXPECT_TRUE(Shows(item, "Play"));
  EXPECT_FALSE(Shows(item, "WatchAd"));
}

TEST_F(SongListTest, ADoubleTapOnBuyBuysOnceAndDoesNotPlay) {
  OpenHome();
  SongItemView& item = *Item("cheap");
  // The point is taken once, before the purchase changes the row, so all three taps hit the same
  // spot whatever control is there by then.
  const auto at = WorldOf(*Part(item, "PriceTag"));  // on the lock backdrop, where the play button appears
  TapAt(at);
  // Makes sure the first tap has already bought the song and the play button is up; otherwise the
  // second tap would not test the hold.
  EXPECT_TRUE(Shows(item, "Play"));
  TapAt(at);
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), 10);
  EXPECT_EQ(Opened("OnManager"), 0);
  // Once the hold time has passed, the same point starts the run. This shows that the second tap
  // was held back and did not simply miss the button.
  StepSeconds(SongItemView::kActionHoldSeconds);
  TapAt(at);  // a deliberate tap later plays
  EXPECT_EQ(Opened("OnManager"), 1);
}

TEST_F(SongListTest, ADoubleTapOnPlayStartsOneRun) {
  OpenHome();
  // The position is worked out before the first tap, because the row may be gone once the run
  // starts to open.
  const auto at = WorldOf(*Part(*Item("free1"), "Play"));
  platform::Input::Tap(0, ScreenAt(at));
  StepFrames(1);
  platform::Input::Tap(0, ScreenAt(at));  // the second tap lands while the run opens
  // Further frames give a second run the time to open, if the second tap had asked for one, before
  // the count is read.
  StepFrames(4);
  EXPECT_EQ(Opened("OnManager"), 1);
}

// --- Answers to a song that cannot be had yet ---

class SongListAnswerTest : public SongListTest {
 protected:
  void SetUp() override {
    SongListTest::SetUp();
    RegisterRunEndScenes();  // the real message box
  }
  // The catalogue with a song that is both priced within reach and locked by level.
  tilefall::SongList Catalogue() override {
    // Adds to the base catalogue, so its songs stay available to these tests. The added song costs
    // 10 of the player's 20 diamonds and needs level 101 at level 100, so only the level can
    // refuse it.
    auto songs = SongListTest::Catalogue();
    songs.push_back(testing::MakeSong(9, "levelpaid", 10, SongItemType::Normal, 101));
    return songs;
  }
  // Returns null when the top screen is not a message box, so callers must assert on the result
  // before they read its labels.
  MessageBoxController* Notice() {
    StepSeconds(0.5);  // its texts are ready and its opening has played
    return dynamic_cast<MessageBoxController*>(platform::ScreenStackManager::Instance().Top());
  }
};

TEST_F(SongListAnswerTest, TooFewDiamondsOfferTheFreeDiamondsVideoAndBuyNothing) {
  auto network = StartAds();
  OpenHome();
  SongItemView& item = *Item("paid");  // 50 diamonds, the player has 20
  TapPart(item, "LockBG");
  MessageBoxController* box = Notice();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->lbMessage->text(), platform::Localization::Get(SongItemView::kNotEnoughKey));
  // A search from position 0 returns 0 only if the text begins with these words. The check above
  // compares two lookups and would also pass if both gave the same wrong text.
  EXPECT_EQ(box->lbMessage->text().rfind("Not enough diamonds", 0), 0u);
  EXPECT_EQ(box->lbYes->text(), "Watch video");
  EXPECT_EQ(box->lbNo->text(), "Close");
  EXPECT_FALSE(SongManager::Instance().IsBought("paid"));
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), 20);
  EXPECT_EQ(item.lockState(), SongLockState::Priced);

  Tap(*box->btnYes);  // the free-diamonds video
  StepSeconds(0.5);  // the box's closing has played
  EXPECT_EQ(network->RewardedShows(), 1);
  // The reward type shows that the video was started for diamonds and not to unlock the song that
  // was tapped.
  EXPECT_EQ(AdHelper::Instance()->TypeReward(), RewardType::Ruby);
  EXPECT_FALSE(platform::ScreenStackManager::Instance().IsOpen(GetSceneName(Scenes::Notice)));
  EXPECT_FALSE(SongManager::Instance().IsBought("paid"));
}

TEST_F(SongListAnswerTest, ALevelLockedSongSaysAtWhichLevelItOpensAndBuysNothing) {
  OpenHome();
  struct Case {
    const char* storeId;
    bool byKey;  // Enter on the focused item instead of a tap
  };
  // "level" has no price in play, "levelpaid" could be paid for, and the last case repeats the
  // first through the item's primary action in place of a tap.
  for (const Case& c : {Case{"level", false}, Case{"levelpaid", false}, Case{"level", true}}) {
    SCOPED_TRACE(std::string(c.storeId) + (c.byKey ? " by key" : " by tap"));
    SongItemView& item = *Item(c.storeId);
    // Lets the hold time from the previous case run out, as an action that comes too soon after
    // another on the same item is ignored.
    StepSeconds(SongItemView::kActionHoldSeconds);
    if (c.byKey) item.PrimaryAction(); else TapPart(item, "LockBG");
    MessageBoxController* box = Notice();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lbMessage->text(), "This song unlocks at level 101.\nYou are level 100.");
    EXPECT_EQ(box->lbYes->text(), "OK");
    EXPECT_FALSE(box->btnNo->activeInHierarchy());
    EXPECT_FALSE(SongManager::Instance().IsBought(c.storeId));  // a song it could not play
    // For "levelpaid" the 20 diamonds would cover the price of 10, so an unchanged balance shows
    // that the level lock is answered before any purchase.
    EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), 20);
    // The box has to be closed before the next case, because Notice() takes whatever is on top and
    // would accept this one as the next answer.
    Tap(*box->btnYes);
    StepSeconds(0.5);
    EXPECT_FALSE(platform::ScreenStackManager::Instance().IsOpen(GetSceneName(Scenes::Notice)));
  }
}

// --- Tabs and favourites ---

TEST_F(SongListTest, TheTabsHoldNormalPremiumAndFavouriteSongsWithASpacerRow) {
  OpenHome();
  EXPECT_EQ(List(SongListType::Normal).songs.size(), 6u);
  // One row more than there are songs: 6 songs and the spacer row make 7.
  EXPECT_EQ(List(SongListType::Normal).itemScrollList->itemCount(), 7);
  EXPECT_EQ(List(SongListType::Premium).songs.size(), 2u);
  Panel().ShowPremiumTab();
  EXPECT_EQ(SongListSceneController::currentTab(), 1);
  EXPECT_TRUE(Panel().tabContents[1]->activeSelf());
  EXPECT_FALSE(Panel().tabContents[0]->activeSelf());
  // The open tab swaps its button for the active mark, so the button is hidden while the mark is
  // shown.
  EXPECT_FALSE(Panel().tabButtons[1]->activeSelf());
  EXPECT_TRUE(Panel().tabActives[1]->activeSelf());
  EXPECT_EQ(Panel().tabTitles[1]->color(), SongListSceneController::yellow);
  EXPECT_EQ(Panel().tabTitles[0]->color(), (platform::Color{1, 1, 1, 1}));

  // The tab is kept when the home screen opens again.
  SceneManager::Instance().OpenScene(Scenes::OnManager);
  // The current tab is read from the class and not from a panel, so it can outlast the panel that
  // set it; Panel() is then asked again for the newly opened one.
  SceneManager::Instance().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);
  StepFrames(2);
  EXPECT_EQ(SongListSceneController::currentTab(), 1);
  EXPECT_TRUE(Panel().tabContents[1]->activeSelf());
}

TEST_F(SongListTest, FavouritesShowInTheFavouritesTabAtOnceLatestFirst) {
  OpenHome();
  SongListView& favorites = List(SongListType::Favorite);
  Panel().ShowFavoriteTab();
  EXPECT_TRUE(favorites.lblMessage->activeSelf());
  EXPECT_EQ(favorites.itemScrollList->itemCount(), 1);  // only the spacer row
  // Marked in the order free1, hot, free3, so the tab must list free3, hot, free1.
  for (const char* id : {"free1", "hot", "free3"}) TapPart(*Item(id), "Favorite");
  EXPECT_TRUE(Shows(*Item("free1"), "Favorite/On"));
  Panel().ShowFavoriteTab();
  StepFrames(1);
  ASSERT_EQ(favorites.songs.size(), 3u);
  EXPECT_EQ(favorites.songs[0]->storeID, "free3");
  EXPECT_EQ(favorites.songs[2]->storeID, "free1");
  EXPECT_FALSE(favorites.lblMessage->activeSelf());
  ASSERT_NE(favorites.ItemAt(0), nullptr);
  EXPECT_EQ(favorites.ItemAt(0)->storeID(), "free3");
  // The item's index counts from 1 while ItemAt counts rows from 0, so row 0 carries index 1.
  EXPECT_EQ(favorites.ItemAt(0)->index, 1);
}

TEST_F(SongListTest, UserDataChangedRefreshesTheItemsWithoutRebuildingThem) {
  OpenHome();
  Panel().ShowPremiumTab();
  StepFrames(1);
  SongListView& premium = List(SongListType::Premium);
  std::vector<const platform::GameObject*> rows;
  // Keeps the addresses of the row objects in order, so the comparison below fails if rows are
  // replaced, added or moved.
  for (auto& child : premium.itemScrollList->gameObject().children()) rows.push_back(child.get());
  // The purchase is written straight into the profile, past the buying code, so the message sent
  // next is what has to bring the row up to date.
  ProfileHelper::Instance().MutableListBoughtSongs()->push_back("paid");
  MessageBus::Annouce(MessageBusType::UserDataChanged);
  StepFrames(2);
  std::vector<const platform::GameObject*> after;
  for (auto& child : premium.itemScrollList->gameObject().children()) after.push_back(child.get());
  EXPECT_EQ(rows, after);
  EXPECT_EQ(premium.ItemAt(1)->storeID(), "paid");
  EXPECT_EQ(premium.ItemAt(1)->lockState(), SongLockState::Owned);
}

TEST_F(SongListTest, AVideoButtonCountsAsShownOncePerOpeningOrTab) {
  // Counts over all recent events at each call, so the expected numbers are running totals. The
  // search is case-sensitive: the "Video" in the event's own name does not match, so "video" has
  // to come from elsewhere in the line, such as the store id.
  const auto shown = [] {
    int n = 0;
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (e.name == "Reward Video Button Shown" && EngineAnalytics::ToJsonLine(e).find("video") != std::string::npos) ++n;
    return n;
  };
  OpenHome();  // on the normal tab, which holds the video song
  StepFrames(2);
  EXPECT_EQ(shown(), 1);
  // Refreshes and rebinding rows while scrolling do not count.
  MessageBus::Annouce(MessageBusType::UserDataChanged);
  SongListView& normal = List(SongListType::Normal);
  // Scrolls to the last song and then back to the top, so rows can be bound again to other songs;
  // the total must stay 1.
  normal.itemScrollList->ScrollToItem(5);
  StepFrames(2);
  normal.itemScrollList->SetScrollPosition(0);
  StepFrames(2);
  EXPECT_EQ(shown(), 1);
  // Another tab does not show it; showing its tab again counts again.
  Panel().ShowPremiumTab();
  StepFrames(2);
  EXPECT_EQ(shown(), 1);
  // Going back to the tab with the video song counts as a new showing and takes the total from 1
  // to 2.
  Panel().ShowTab(0);
  StepFrames(2);
  EXPECT_EQ(shown(), 2);
  // The list opens again.
  SceneManager::Instance().OpenScene(Scenes::OnManager);
  SceneManager::Instance().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);
  StepFrames(2);
  // The normal tab was the last one open and is kept, so reopening the list shows the video button
  // again and makes the total 3.
  EXPECT_EQ(shown(), 3);
}

TEST_F(SongListTest, TheReplayPlaysTheLastSongPlayed) {
  // Set before the home screen opens, because the panel's label is read right after; id 3 is the
  // song "hot".
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::LastSongIDPlayed, 3);
  OpenHome();
  EXPECT_EQ(Panel().lbLastSongName->text(), "Song hot");
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::LastSongIDPlayed, 99);  // no such song: the first one
  EXPECT_EQ(Panel().GetLastSongPlayedById()->storeID, "free1");
  // Puts the valid id back after the fallback check, so the replay has to find "hot" and cannot
  // pass with the first song.
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::LastSongIDPlayed, 3);
  Tap(*Panel().layout()->Find("LastSong/Replay"));
  EXPECT_EQ(requestedSong->storeID, "hot");
}

// --- Keys ---

TEST_F(SongListTest, ArrowsMoveTheFocusEnterPlaysAndTabSwitchesTabs) {
  OpenHome();
  using platform::Input;
  using platform::NavigationKey;
  // Steps one frame after each key, so every press is handled before the next one is injected.
  auto press = [this](NavigationKey key) {
    Input::InjectNavigationKey(key);
    StepFrames(1);
  };
  SongListView& normal = List(SongListType::Normal);
  press(NavigationKey::Down);
  press(NavigationKey::Down);
  // Two presses end on index 1, so the first press only puts the focus on row 0.
  EXPECT_EQ(normal.focusIndex(), 1);
  EXPECT_TRUE(normal.ItemAt(1)->focused());
  EXPECT_FALSE(normal.ItemAt(0)->focused());
  press(NavigationKey::Up);
  press(NavigationKey::Up);
  // Two presses up from index 1 stop at 0; the focus does not wrap round to the end.
  EXPECT_EQ(normal.focusIndex(), 0);
  for (int i = 0; i < 10; ++i) press(NavigationKey::Down);
  // Ten presses from 0 would pass the end, but the focus stops at 5, the last of 6 songs, and does
  // not reach the spacer row at 6.
  EXPECT_EQ(normal.focusIndex(), 5);  // the last song, scrolled into view
  ASSERT_NE(normal.ItemAt(5), nullptr);
  EXPECT_TRUE(normal.ItemAt(5)->focused());

  press(NavigationKey::Next);
  EXPECT_EQ(SongListSceneController::currentTab(), 1);
  press(NavigationKey::Previous);
  EXPECT_EQ(SongListSceneController::currentTab(), 0);

  // Sets the focus anew, so the Enter check does not depend on what the tab switches left focused;
  // row 1 holds "free2".
  normal.SetFocus(1);
  press(NavigationKey::Confirm);
  EXPECT_EQ(requestedSong->storeID, "free2");
  EXPECT_EQ(SceneManager::Instance().CurrentScene(), Scenes::OnManager);
}

TEST_F(SongListTest, EscapeOnTheHomeScreenAsksToExit) {
  OpenHome();
  platform::Input::InjectBackKey();
  StepFrames(2);
  EXPECT_TRUE(platform::ScreenStackManager::Instance().IsOpen("ExitGame"));
}

// --- Bad input ---

class SongListBadInputTest : public SongListTest {
 protected:
  tilefall::SongList Catalogue() override {
    auto bare = testing::MakeSong(1, "bare", 0);
    bare->name.clear();
    bare->author.clear();
    // The cast makes an item type with the value 7, which the list does not know. "fine" comes
    // after it to show that leaving one song out does not lose those that follow.
    return {bare, testing::MakeSong(2, "odd", 0, static_cast<SongItemType>(7)), testing::MakeSong(3, "fine", 0)};
  }
};

TEST_F(SongListBadInputTest, MissingTextsShowEmptyAndUnknownTypesAreLeftOutOnce) {
  // The capture must exist before the home screen opens, or lines logged during the first fill
  // would be missed.
  platform::LogCapture log;
  OpenHome();
  // Fills the lists a second time, so the count at the end shows that the message is not repeated
  // with each refresh.
  Panel().RefeshUI();
  ASSERT_EQ(List(SongListType::Normal).songs.size(), 2u);
  EXPECT_EQ(Text(*Item("bare"), "Title"), "");
  EXPECT_EQ(Text(*Item("bare"), "Author"), "");
  EXPECT_EQ(Item("odd"), nullptr);
  const std::string logged = "Song list: song \"odd\" has the unknown item type 7 and is left out";
  // Whole lines are compared, so the wording must match exactly. The two calls to Lines() must
  // refer to the same container, as iterators from two copies could not form a range.
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const auto& line) { return line.text == logged; }),
            1);
}

}  // namespace
}  // namespace tilefall
