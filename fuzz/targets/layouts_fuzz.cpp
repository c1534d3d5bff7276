// Screen layouts (assets/layouts/*.json): read, checked against the pictures and
// built into widgets. Every error must be printable text (no raw bytes).
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/layout_builder.h"
#include "platform/ui/layout_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tilefall::platform;
  tilefall::fuzz::SetUpOnce();
  LayoutParse parse = ParseLayoutJson(tilefall::fuzz::AsText(data, size), "layouts/fuzz.json");
  if (!parse.root) {
    (void)nlohmann::json(parse.error).dump();  // throws on bytes that are not UTF-8
    return 0;
  }
  // Built without the handler check (no controller table): every widget kind is made.
  const HandlerTable handlers;
  (void)nlohmann::json(CheckReferences(*parse.root, handlers, "layouts/fuzz.json")).dump();
  Engine::ResetWorld();
  GameObject* parent = Engine::Instance().CreateObject("Parent");
  BuildContext context{std::make_shared<const HandlerTable>(handlers), nullptr, nullptr};
  BuildWidget(*parse.root, *parent, ParentSizeOf(*parent), 0, context);
  Engine::Instance().Step(1.0 / 60);
  return 0;
}
