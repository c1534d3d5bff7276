/*
 * Turns a layout text into a tree of scene objects and leaves a Layout component on its root,
 * through which a screen finds and moves its widgets. Load fetches the text, LoadText catches the
 * exceptions the work throws, and Build parses, checks names and only then creates objects. The
 * placements recorded while building pass to the component, and Refit and MoveAnchoredPosition
 * work from them later. Failures end in Refuse, which returns nullptr.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <exception>
#include <set>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/printable_text.h"
#include "platform/resources.h"
#include "platform/screen_changes.h"
#include "platform/singleton_registry.h"
#include "platform/ui/layout_json.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {
namespace {

// A layout is loaded again each time its screen opens (and once per row of a
// list): the same damage is logged once per world.
bool FirstReport(const std::string& message) {
  static WorldScoped<std::set<std::string>> reported;
  return reported.get().insert(message).second;
}

Layout* Refuse(const std::string& message, std::string* error) {
  // Only the log is held back on a repeat; a caller that asked for the message gets it each time.
  if (FirstReport(message)) Debug::LogError(message);
  if (error) *error = message;
  return nullptr;
}

}  // namespace

Layout* Layout::Load(const std::string& name, GameObject& parent, const HandlerTable& handlers, std::string* error) {
  const std::string file = "layouts/" + name + (name.ends_with(".json") ? "" : ".json");
  const auto text = Resources::LoadText(file);
  if (!text) return Refuse("Layout \"" + file + "\" is not in the assets", error);
  return LoadText(*text, file, parent, handlers, error);
}

Layout* Layout::LoadText(std::string_view text, const std::string& file, GameObject& parent,
                         const HandlerTable& handlers, std::string* error) {
  // Whatever goes wrong while reading or building a layout is one error naming
  // the file: the widgets built so far go, and the screen carries on without them.
  const size_t childrenBefore = parent.children().size();
  try {
    return Build(text, file, parent, handlers, error);
  } catch (const std::exception& e) {
    // Runs backwards, so the indexes still to come stay right even if Destroy shortens the list,
    // and stops at the children that were there before the call.
    for (size_t i = parent.children().size(); i > childrenBefore; --i)
      Engine::Instance().Destroy(parent.children()[i - 1].get());
    return Refuse("Layout \"" + file + "\" could not be built: " + PrintableText(e.what()), error);
  }
}

namespace {

// Whether any widget of the tree is mirrored in a right-to-left language.
bool Mirrors(const LayoutNode& node) {
  // A list's rows are built later from its template, so the template is searched as well as the
  // children.
  if (node.anchor.mirrored || (node.itemTemplate && Mirrors(*node.itemTemplate))) return true;
  return std::any_of(node.children.begin(), node.children.end(), [](const LayoutNode& child) { return Mirrors(child); });
}

void NamePictures(const LayoutNode& node, std::vector<std::string>& out) {
  for (const std::string* name : {&node.picture, &node.pictureOn, &node.fillPicture})
    if (!name->empty() && std::find(out.begin(), out.end(), *name) == out.end()) out.push_back(*name);
  if (node.itemTemplate) NamePictures(*node.itemTemplate, out);
  for (const LayoutNode& child : node.children) NamePictures(child, out);
}

}  // namespace

Layout* Layout::Build(std::string_view text, const std::string& file, GameObject& parent,
                      const HandlerTable& handlers, std::string* error) {
  LayoutParse parse = ParseLayoutJson(text, file);
  if (!parse.root) return Refuse(parse.error, error);
  // Parsing and the name checks both come before the first object is created, so a refusal up to
  // here leaves the parent untouched.
  if (std::string problem = CheckReferences(*parse.root, handlers, file); !problem.empty())
    return Refuse(problem, error);

  UIEventSystem::Instance();  // so the controls hear pointers
  // The context, and the copies of it that lists keep for making rows, hold this vector by plain
  // pointer. Moving the shared_ptr into the component below leaves the vector at its address, so
  // rows made later can still add to it.
  auto placed = std::make_shared<std::vector<PlacedWidget>>();
  BuildContext context{std::make_shared<const HandlerTable>(handlers), nullptr, placed.get()};
  const Widget* parentWidget = parent.GetComponent<Widget>();
  GameObject* root = BuildWidget(*parse.root, parent, ParentSizeOf(parent), parentWidget ? parentWidget->depth() : 0,
                                 context);
  auto* layout = root->AddComponent<Layout>();
  layout->file_ = file;
  layout->placed_ = std::move(placed);
  // The listener captures a plain pointer to the component, so OnDestroy has to remove it.
  if (Mirrors(*parse.root)) layout->languageListener_ = Localization::AddChangeListener([layout] { layout->Refit(); });
  NamePictures(*parse.root, layout->pictures_);
  screen_changes::Note();
  return layout;
}

void Layout::OnDestroy() {
  // Zero means no listener was added, as in a layout without mirrored widgets.
  if (languageListener_) Localization::RemoveChangeListener(languageListener_);
  languageListener_ = 0;
  screen_changes::Note();
}

GameObject* Layout::Find(std::string_view path) const {
  GameObject* object = &gameObject();
  // Takes one name off the front each turn: "TopBar/Diamonds" looks up TopBar, then Diamonds below
  // it, then stops on the empty rest. The error therefore shows the path from the missing name on,
  // not the whole of it.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string name(path.substr(0, slash));
    object = object->FindChild(name);
    if (!object) {
      Debug::LogError("Layout \"" + file_ + "\" has no widget at \"" + std::string(path) + "\" (below " +
                      gameObject().name() + ")");
      return nullptr;
    }
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return object;
}

void Layout::Refit() {
  // Entries stand in building order, a parent before its children, so a child reads the size its
  // parent has just been given.
  for (const PlacedWidget& entry : *placed_) {
    auto object = entry.object.lock();
    // The list holds objects weakly and is not pruned, so entries whose object is gone or has no
    // parent are passed over.
    if (!object || object->IsDestroyed() || !object->parent()) continue;
    auto* widget = object->GetComponent<Widget>();
    if (!widget) continue;
    const Placement placement = PlaceInParent(entry.anchor, ParentSizeOf(*object->parent()));
    object->SetLocalPosition({placement.localPosition.x, placement.localPosition.y, object->localPosition().z});
    widget->SetSize(placement.size);
  }
}

bool Layout::MoveAnchoredPosition(const GameObject& widget, Vector2 delta) {
  for (PlacedWidget& entry : *placed_) {
    auto object = entry.object.lock();
    if (object.get() != &widget) continue;
    // The change goes into the recorded anchor, so moves add up and Refit keeps them: two moves by
    // 5 leave the recorded position 10 further on.
    entry.anchor.position = entry.anchor.position + delta;
    if (object->parent()) {
      const Placement placement = PlaceInParent(entry.anchor, ParentSizeOf(*object->parent()));
      object->SetLocalPosition({placement.localPosition.x, placement.localPosition.y, object->localPosition().z});
    }
    return true;
  }
  return false;
}

}  // namespace tilefall::platform
