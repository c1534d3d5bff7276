/*
 * Turns a JSON text of picture borders into a lookup table by picture name. Load fetches the text
 * and hands it to Parse, which judges each entry by itself, so that one bad border costs only that
 * picture its slicing. Find answers an unknown name with an all-zero border, which empty() reports
 * as nothing to slice.
 */
#include "platform/render/slice_table.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/debug.h"
#include "platform/json_parse.h"
#include "platform/printable_text.h"
#include "platform/resources.h"

namespace tilefall::platform {

constexpr const char* kSliceFile = "pictures/slices.json";

SliceTable SliceTable::Load() {
  const auto text = Resources::LoadText(kSliceFile);
  if (!text) return {};
  return Parse(*text, kSliceFile);
}

SliceTable SliceTable::Parse(const std::string& text, const std::string& source) {
  SliceTable table;
  const auto json = ParseJsonOrDiscarded(text);
  if (json.is_discarded() || !json.is_object()) {
    Debug::LogError(source + " is not a JSON object of slice borders; pictures are drawn unsliced");
    return table;
  }
  for (const auto& [name, value] : json.items()) {
    // The size is tested before the numbers, so value[0] to value[3] below exist for an entry that
    // passes.
    const bool usable = value.is_array() && value.size() == 4 &&
                        std::all_of(value.begin(), value.end(), [](const auto& v) {
                          // A float holds it: beyond its range the conversion is undefined.
                          return v.is_number() && v.template get<double>() >= 0 &&
                                 v.template get<double>() <= std::numeric_limits<float>::max();
                        });
    if (!usable) {
      Debug::LogError(source + ": the border of '" + PrintableText(name) +
                      "' is not four numbers from 0 to 3.4e38; it is ignored");
      continue;
    }
    // The order is that of SliceBorder's fields: [8, 4, 6, 2] gives left 8, top 4, right 6, bottom
    // 2.
    table.borders_[name] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
  }
  return table;
}

SliceBorder SliceTable::Find(const std::string& pictureName) const {
  const auto it = borders_.find(pictureName);
  return it == borders_.end() ? SliceBorder{} : it->second;
}

}  // namespace tilefall::platform
