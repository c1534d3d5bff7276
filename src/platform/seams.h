#pragma once
// A layer's seams: the `Seams` struct of callables a manager leaves for the
// composition root to fill. Each struct names its members once, after them:
//
//   struct Seams {
//     std::function<void()> play;
//     std::function<void()> stop;
//     TILEFALL_SEAMS(Player, play, stop)
//   };
//   static Seams& GetSeams();
//
// The list gives the struct `ForEach(visit)` (visit(name, member) for each
// member in order) and registers the struct, with its owner's `GetSeams()`, in
// the inventory every program walks (`SeamRegistry::States()`); a member added
// without being listed stops the build, because the listed members must account
// for the whole struct.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tilefall::platform {

// One seam as the inventory sees it: "Owner::Seams::member", filled now or not.
struct SeamState {
  std::string name;
  bool filled = false;
};

class SeamRegistry {
 public:
  using Report = void (*)(std::vector<SeamState>& into);
  // Registers one struct's report (done by TILEFALL_SEAMS); answers a token for
  // the static that holds the registration.
  static bool Add(Report report);
  // Every registered seam, by name.
  static std::vector<SeamState> States();
  // The names of the seams that are empty now.
  static std::vector<std::string> Unwired();
};

namespace seams_detail {

// The number of names in "a, b, c" (the list as the preprocessor spells it).
constexpr std::size_t CountNames(std::string_view list) {
  std::size_t count = 1;
  for (char c : list)
    if (c == ',') ++count;
  return count;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    names[i] = name;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return names;
}

// The bytes the listed members take together (only ever named in decltype).
template <typename... Member>
std::integral_constant<std::size_t, (sizeof(Member) + ... + 0)> BytesOf(const Member&...);

template <std::size_t N, typename Visit, typename... Member>
void VisitEach(const std::array<std::string_view, N>& names, Visit& visit, Member&... members) {
  static_assert(sizeof...(Member) == N);
  std::size_t i = 0;
  (visit(names[i++], members), ...);
}

template <typename SeamsT>
void ReportOf(std::string_view owner, const SeamsT& seams, std::vector<SeamState>& into) {
  seams.ForEach([&](std::string_view member, const auto& seam) {
    into.push_back({std::string(owner) + "::Seams::" + std::string(member), static_cast<bool>(seam)});
  });
}

}  // namespace seams_detail
}  // namespace tilefall::platform

// Inside `struct Seams`, after its members: the owner's class name and every
// member, once. The members are callables (std::function), so they sit without
// padding and their sizes add up to the struct's.
#define TILEFALL_SEAMS(Owner, ...)                                                                          \
  static constexpr std::string_view kSeamsOwner = #Owner;                                                  \
  static constexpr auto kSeamNames =                                                                       \
      ::tilefall::platform::seams_detail::SplitNames<::tilefall::platform::seams_detail::CountNames(       \
          #__VA_ARGS__)>(#__VA_ARGS__);                                                                    \
  template <typename Visit>                                                                                \
  void ForEach(Visit&& visit) {                                                                            \
    ::tilefall::platform::seams_detail::VisitEach(kSeamNames, visit, __VA_ARGS__);                        \
  }                                                                                                        \
  template <typename Visit>                                                                                \
  void ForEach(Visit&& visit) const {                                                                      \
    ::tilefall::platform::seams_detail::VisitEach(kSeamNames, visit, __VA_ARGS__);                        \
  }                                                                                                        \
  static void CheckEveryMemberIsListed() {                                                                 \
    static_assert(sizeof(Seams) == decltype(::tilefall::platform::seams_detail::BytesOf(__VA_ARGS__))::value, \
                  #Owner "::Seams has a member missing from its TILEFALL_SEAMS list");                    \
  }                                                                                                        \
  static void ReportSeams(std::vector<::tilefall::platform::SeamState>& into) {                            \
    ::tilefall::platform::seams_detail::ReportOf(kSeamsOwner, Owner::GetSeams(), into);                   \
  }                                                                                                        \
  static inline const bool kSeamsRegistered = ::tilefall::platform::SeamRegistry::Add(&ReportSeams);
