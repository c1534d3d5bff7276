#pragma once
// How the gallery drives the composed game: finding its controllers in the world,
// opening screens and popups, preparing the profile, and playing a run with the
// player bot to its death, revival or end. Each step waits, on the manual clock,
// for what it started and says whether it got there.
#include <any>
#include <memory>
#include <string>

#include "core/navigation/scenes.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace tilefall {
class Continue;
struct MessageBoxDataModel;
struct SongDataModel;
}  // namespace tilefall

namespace tilefall::gallery {

class GallerySession;

// --- Finding things in the world ---

template <typename T>
T* FindBelow(const platform::GameObject& object) {
  if (!object.activeInHierarchy() || object.IsDestroyed()) return nullptr;
  if (auto* found = object.GetComponent<T>()) return found;
  for (const auto& child : object.children())
    if (T* found = FindBelow<T>(*child)) return found;
  return nullptr;
}

// The first active component of type T in any loaded scene or the persistent one.
template <typename T>
T* Find() {
  platform::Engine& engine = platform::Engine::Instance();
  for (const auto& scene : engine.loadedSceneList())
    for (const auto& root : scene->roots())
      if (T* found = FindBelow<T>(*root)) return found;
  if (const platform::Scene* persistent = engine.PersistentScene())
    for (const auto& root : persistent->roots())
      if (T* found = FindBelow<T>(*root)) return found;
  return nullptr;
}

bool TopIs(GallerySession& s, const std::string& name);
// Closes the simulated ad when one is up (an interstitial after a run).
void DismissAd(GallerySession& s);

// --- Start-up ---

// Makes the step that loads the profile fail (run before the first scene opens).
void MakeProfileUnreadable();
// The splash screen showing the start-up error of `key` with its retry button, as
// the failing step shows them.
bool SplashWithError(GallerySession& s, const char* key);

// --- Home, its panels and popups ---

bool OpenHomePanel(GallerySession& s, GroupHomeSceneType panel);
// Opens a popup and waits for its opening clip.
bool OpenPopup(GallerySession& s, const std::string& name, std::any data = {});
bool MessageBox(GallerySession& s, MessageBoxDataModel data);
// A player some way in: diamonds, stars on a few songs, a bought song, favourites,
// and today's reward claimed (so home opens with no popup).
void PrepareProfile(GallerySession& s);
// The daily reward on a day of the streak that also gives lives.
bool DailyRewardWithLives(GallerySession& s);
// The song list on tab `tab`, scrolled by `scrolledShare` of its length.
bool SongListTab(GallerySession& s, int32_t tab, float scrolledShare);

// --- The run, its continue offer and its result ---

std::shared_ptr<SongDataModel> CatalogueSong(const std::string& storeId);
void StartPlaying();  // the player bot plays the run
void StopPlaying();
// The run of a catalogue song, loaded and waiting for its start tap.
bool OpenRun(GallerySession& s, const std::string& storeId);
// Plays for a while, then lets a tile pass: the continue offer comes up.
Continue* DieAndOffer(GallerySession& s, double playSeconds);
// The continue offer on top, if it is.
Continue* Offer(GallerySession& s);
// Takes the offer: the run comes back and waits for the player's tap.
bool Revive(GallerySession& s);
// Waits for the result screen, the interstitial after the run closed.
bool ResultUp(GallerySession& s);
// A whole run of the song, every tile hit, to its result.
bool PlayToTheEnd(GallerySession& s, const std::string& storeId);

}  // namespace tilefall::gallery
