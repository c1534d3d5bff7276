// One drawn frame of the play field: a run with about 50 tiles laid (those on
// screen drawn, the rest above it culled), hit sparks, the score and star
// labels, through SDL's software renderer into a 540 x 960 or 1080 x 1920
// offscreen target.
//
// The same frame is also drawn as plain SDL_RenderCopy calls of the same
// pictures at the same places (listed outside the timing), and `vs_raw_sdl` is
// our time over that one: what culling, ordering, transforms and the text cache
// add. `rasterisations` and `uploads` count text and texture work per frame
// (labels that did not change should cost none; the score changes and draws
// from the digit atlas). `allocs_per_frame` counts heap allocations of our draw.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gameplay/on_manager.h"
#include "gameplay/on_manager_access.h"
#include "gameplay/on_s_note.h"
#include "gameplay/on_s_song.h"
#include "gameplay/play_field_layout.h"
#include "gameplay/player_bot.h"
#include "gameplay/run_navigator.h"
#include "platform/audio/headless_audio_player.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/picture_cache.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "support/allocation_counter.h"
#include "support/play_field_support.h"

namespace {
using namespace tilefall;
using platform::GameObject;

constexpr double kFrame = 1.0 / 60;
// The output's size, from each run's second argument (its height): 540 x 960 or 1080 x 1920.
int kWidth = 540, kHeight = 960;

// Marks tiles the bot cannot reach (stacked in a lane) as played once past the line.
class Assistant : public platform::Component {
 public:
  explicit Assistant(OnManager* m) : m_(m) {}

 protected:
  // Sets the flag directly, with no tap simulated. World y grows upwards, so a top edge under the
  // touch line means the whole tile has passed it; a tile still crossing the line is left to the
  // bot.
  void Update() override {
    for (OnSNote* note : m_->runTiles().notes)
      if (!note->touched && note->Top() < m_->touchLineY()) note->touched = true;
  }

 private:
  OnManager* m_;
};

// --- The plain SDL version of a frame ---

struct RawCopy {
  // Borrowed from the picture cache or from RawLister, so a RawFrame is usable only while both
  // still hold their textures.
  SDL_Texture* texture;
  SDL_FRect dst;
  SDL_Color color;
};
// DrawRaw fills the clears first and then makes the copies in list order, so a later copy covers
// an earlier one.
struct RawFrame {
  std::vector<std::pair<SDL_Rect, SDL_Color>> clears;
  std::vector<RawCopy> copies;
};

// Walks the live scenes and reduces what their cameras show to a flat list of copies. List must
// run after the engine's step and before the next one, because it reads positions, alphas and
// particles as they are at that moment. Pictures come from the renderer's own cache, so both
// versions of the frame draw the same textures.
class RawLister {
 public:
  RawLister(SDL_Renderer* renderer, platform::PictureCache& pictures) : renderer_(renderer), pictures_(pictures) {
    TTF_Init();
    font_ = TTF_OpenFont((platform::Application::assetsPath() + "/fonts/DejaVuSans.ttf").c_str(), 40);
    // A plain white square stands for a particle; its size and alpha are applied at each copy.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    dot_ = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
  }
  ~RawLister() {
    for (auto& [text, texture] : texts_) SDL_DestroyTexture(texture);
    SDL_DestroyTexture(dot_);
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
  }

  void List(RawFrame& frame) {
    frame.clears.clear();
    frame.copies.clear();
    for (const platform::Camera* camera : platform::Camera::allCameras()) {
      // Pixels per world unit. If a camera shows 1920 units on 960 pixels this is 0.5, and a tile
      // 270 units wide covers 135 pixels.
      const float ppu = kHeight / camera->orthographicHeight();
      const auto eye = camera->gameObject().position();
      if (camera->clearFlags() == platform::CameraClearFlags::SolidColor) {
        const auto bg = camera->backgroundColor();
        frame.clears.push_back({{0, 0, kWidth, kHeight}, {Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255}});
      }
      items_.clear();
      for (const auto& root : camera->gameObject().scene()->roots()) Walk(*root, *camera, 1);
      // The sort has to be stable: widgets of equal depth keep the order of the walk, a parent
      // before its children and an earlier sibling before a later one.
      std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
      for (const Item& item : items_) Add(frame, item, ppu, eye);
    }
  }

 private:
  struct Item {
    const platform::Component* component;
    int depth;
    // Already multiplied through the ancestors, so Add needs no look at the hierarchy.
    float alpha;
  };

  void Walk(const GameObject& o, const platform::Camera& camera, float alpha) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!o.activeSelf()) return;
    float group = alpha;
    // The group alpha is for the children only. This object's own widgets multiply the incoming
    // alpha instead, or theirs would count twice: under a parent of 0.5, a widget of 0.5 is drawn
    // at 0.25 and passes 0.25 on.
    if (auto* w = o.GetComponent<platform::Widget>()) group *= w->alpha();
    // A layer the camera does not draw skips this object's components but not its children, which
    // may be on another layer.
    if (camera.DrawsLayer(o.layer())) {
      for (const auto& c : o.components()) {
        if (auto* w = dynamic_cast<const platform::Widget*>(c.get()); w && w->enabled() && alpha * w->alpha() > 0)
          items_.push_back({w, w->depth(), alpha * w->alpha()});
        if (auto* e = dynamic_cast<const platform::ParticleEmitter*>(c.get()); e && e->particleCount() > 0)
          items_.push_back({e, e->depth, alpha});
      }
    }
    for (const auto& child : o.children()) Walk(*child, camera, group);
  }

  void Add(RawFrame& frame, const Item& item, float ppu, platform::Vector3 eye) {
    const auto p = item.component->gameObject().position();
    // World y points up and pixel y down, hence the minus. With a 540 x 960 output and 0.5 pixels
    // per unit, a point 100 right of and 200 above the camera lands at x = 270 + 50 = 320, y = 480
    // - 100 = 380.
    const float cx = kWidth / 2.0f + (p.x - eye.x) * ppu, cy = kHeight / 2.0f - (p.y - eye.y) * ppu;
    const Uint8 a = static_cast<Uint8>(item.alpha * 255);
    // Strict comparisons: a rectangle that merely touches an edge covers no pixel and is left out,
    // so the plain version is not charged for off-screen pictures.
    auto visible = [](const SDL_FRect& r) { return r.x < kWidth && r.x + r.w > 0 && r.y < kHeight && r.y + r.h > 0; };
    if (auto* e = dynamic_cast<const platform::ParticleEmitter*>(item.component)) {
      const float size = e->startSize * ppu;
      for (int i = 0; i < e->particleCount(); ++i) {
        // Particle positions are used as world coordinates; the emitter's own position is not
        // added.
        const auto& q = e->particles()[i];
        const SDL_FRect dst{kWidth / 2.0f + (q.position.x - eye.x) * ppu - size / 2,
                            kHeight / 2.0f - (q.position.y - eye.y) * ppu - size / 2, size, size};
        if (visible(dst)) frame.copies.push_back({dot_, dst, {255, 255, 255, a}});
      }
      return;
    }
    const auto s = item.component->gameObject().lossyScale();
    if (auto* sprite = dynamic_cast<const platform::UISprite*>(item.component)) {
      // An empty fill draws nothing; a partly filled sprite is listed as a copy of the whole
      // picture.
      if (sprite->fillAmount() <= 0) return;
      const float w = sprite->width() * s.x * ppu, h = sprite->height() * s.y * ppu;
      const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
      const auto c = sprite->color();
      // The size test drops sprites scaled to zero or mirrored by a negative scale. The picture is
      // looked up only after both tests pass.
      if (visible(dst) && w > 0 && h > 0)
        frame.copies.push_back({pictures_.Get(sprite->spriteName()).texture, dst,
                                {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), a}});
      return;
    }
    if (auto* label = dynamic_cast<const platform::UILabel*>(item.component); label && !label->text().empty()) {
      // A reference into the map, so the texture made below is stored under its text and found
      // again next frame. A text that could not be rendered stays null and is tried again.
      SDL_Texture*& texture = texts_[label->text()];
      if (!texture && font_) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, label->text().c_str(), {255, 255, 255, 255});
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
      }
      // The sizes start at zero because the query leaves them untouched when the texture is null;
      // the test on the texture then drops the label.
      int w = 0, h = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
      const SDL_FRect dst{cx - w / 2.0f, cy - h / 2.0f, float(w), float(h)};
      if (texture && visible(dst)) frame.copies.push_back({texture, dst, {255, 255, 255, a}});
    }
  }

  SDL_Renderer* renderer_;
  platform::PictureCache& pictures_;
  TTF_Font* font_ = nullptr;
  SDL_Texture* dot_ = nullptr;
  // One texture per distinct text, kept until the lister is destroyed; a changing score adds an
  // entry for each value shown.
  std::map<std::string, SDL_Texture*> texts_;
  std::vector<Item> items_;
};

void DrawRaw(SDL_Renderer* renderer, const RawFrame& frame) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  for (const auto& [rect, color] : frame.clears) {
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    SDL_RenderFillRect(renderer, &rect);
  }
  for (const RawCopy& c : frame.copies) {
    // Colour and alpha modulation are state of the texture, not of the copy. They are set before
    // each copy because one picture may appear several times with different tints.
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst);
  }
  // SDL may queue render commands. Flushing makes the software renderer do the work before the
  // caller reads the clock; otherwise the copies could be paid for outside the plain timing.
  SDL_RenderFlush(renderer);
}

// At 60 bpm a tile stays laid for about 3600 units of scrolling (from where it
// is laid ahead to below the screen).
std::shared_ptr<OnSSong> DenseChart(int tilesLaid, int notes) { return bench::DenseChart(3600, tilesLaid, notes); }

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Builds a field, lets the bot play until it is full, then times each frame drawn both ways. The
// first argument is the number of tiles laid, the second the output height.
void BM_DrawPlayField(benchmark::State& state) {
  if (const char* assets = std::getenv("TILEFALL_ASSETS")) platform::Application::SetAssetsPath(assets);
  kHeight = static_cast<int>(state.range(1));
  // Multiplies before dividing, since 9 / 16 alone is 0 in integers: 960 * 9 / 16 = 540. Both
  // sizes must be set before the output is created and the lister runs.
  kWidth = kHeight * 9 / 16;
  platform::Engine::ResetWorld();
  // A fixed seed after a fresh world, so runs do not differ by their random draws.
  platform::Random::InitState(7);
  auto& engine = platform::Engine::Instance();
  platform::HeadlessAudioPlayer audio;  // no song is loaded: the chart alone
  bench::NoScreens navigator;
  OnManager* m = BuildPlayField(engine.CreateObject("OnManager"), &audio, &navigator);
  if (!m->Init(DenseChart(static_cast<int>(state.range(0)), 4000))) {
    state.SkipWithError("Init failed");
    return;
  }
  OnManagerAccess::SongInfo(*m).title = "Twinkle, Twinkle, Little Star";
  engine.CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  engine.CreateObject("Assistant")->AddComponent<Assistant>(m);
  auto output = platform::OffscreenRenderer::Create(kWidth, kHeight);
  if (!output) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  // Both versions draw through this one renderer, which keeps the comparison to the work above
  // SDL.
  SDL_Renderer* sdl = output->scene().sdlRenderer();
  RawLister lister(sdl, output->scene().pictures());
  RawFrame raw;
  // Loading, start, lead-in, the field filling up: every cache and pool reaches its size.
  for (int i = 0; i < 900; ++i) {
    engine.Step(kFrame);
    output->RenderFrame();
  }
  // A run that never started or has ended would show a different picture from the busy field meant
  // to be timed.
  if (!m->runState().started || m->runState().dead) {
    state.SkipWithError(m->runState().dead ? "the run died while the field filled up" : "the run did not start");
    return;
  }
  // Switched on by hand so that a star and the hit effect are in the measured frames whatever the
  // bot has scored.
  m->field().listStarActive[0]->SetActive(true);
  m->field().vfxPerfect->gameObject().SetActive(true);
  m->field().vfxPerfect->Play();

  // The renderer's statistics run on from the warm-up, so the counters below use the difference
  // from this snapshot.
  const auto before = output->stats();
  double ours = 0, plain = 0;
  long long frames = 0, laid = 0, copies = 0, allocations = 0;
  for (auto _ : state) {
    engine.Step(kFrame);
    // Listed after the step and before either drawing, so both show the same state of the world,
    // and outside both timings.
    lister.List(raw);
    // Counting is on only around RenderFrame, which keeps the allocations of the step and the
    // lister out of the result.
    g_allocations = 0;
    g_counting = true;
    const auto t0 = std::chrono::steady_clock::now();
    output->RenderFrame();
    const auto t1 = std::chrono::steady_clock::now();
    g_counting = false;
    allocations += g_allocations.load();
    DrawRaw(sdl, raw);
    const auto t2 = std::chrono::steady_clock::now();
    ours += Seconds(t1 - t0);
    plain += Seconds(t2 - t1);
    // Reports our drawing alone as the iteration's time; the step, the listing and the plain
    // drawing are left out.
    state.SetIterationTime(Seconds(t1 - t0));
    ++frames;
    laid += static_cast<long long>(m->runTiles().notes.size());
    copies += static_cast<long long>(raw.copies.size());
  }
  if (m->runState().dead) state.SkipWithError("the run died");
  const auto after = output->stats();
  // At least 1, so the averages never divide by zero.
  const double n = frames ? static_cast<double>(frames) : 1;
  // Our total time over the plain one: 3 ms against 2 ms a frame gives 1.5.
  state.counters["vs_raw_sdl"] = plain > 0 ? ours / plain : 0;
  state.counters["raw_ms"] = plain * 1000 / n;
  state.counters["rasterisations"] = static_cast<double>(after.rasterisations - before.rasterisations) / n;
  state.counters["uploads"] = static_cast<double>(after.uploads - before.uploads) / n;
  state.counters["tiles_laid"] = static_cast<double>(laid) / n;
  state.counters["drawn_sprites"] = static_cast<double>(after.spritesDrawn - before.spritesDrawn) / n;
  state.counters["culled"] = static_cast<double>(after.culled - before.culled) / n;
  state.counters["raw_copies"] = static_cast<double>(copies) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  output.reset();
  // Clears the world while the audio player and navigator, locals of this function handed to the
  // field by address, still exist.
  platform::Engine::ResetWorld();
}
// A fixed 600 iterations are 10 seconds of play after the 15 of warm-up, so both heights measure
// the same stretch of the chart. Manual time is needed for SetIterationTime to count.
BENCHMARK(BM_DrawPlayField)->Args({50, 960})->Args({50, 1920})->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
