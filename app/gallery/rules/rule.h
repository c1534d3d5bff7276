#pragma once
// The checks every drawn case of the gallery goes through. A rule is one small
// file in this folder: a function that looks at one DrawnCase and returns what
// it finds broken, registered by name with a static RuleRegistration:
//
//   namespace { std::vector<Finding> Check(const DrawnCase& drawn) { ... } }
//   static const RuleRegistration kRule{{"my-rule", "what a player would see wrong", Check}};
//
// The gallery runs every registered rule on every case; a rule's test runs it by
// name on a hand-made case that breaks it.
#include <string_view>
#include <vector>

#include "gallery/drawn_case.h"

namespace tilefall::gallery {

struct Rule {
  const char* name;     // short and stable: it is written in the known findings
  const char* summary;  // what it checks, in a player's words
  // Findings of one case; their `rule` is filled in by CheckCase.
  std::vector<Finding> (*check)(const DrawnCase& drawn);
};

struct RuleRegistration {
  explicit RuleRegistration(Rule rule);
};

// Every registered rule, by name.
std::vector<Rule> Rules();
// The rule of that name; null when none is registered.
const Rule* FindRule(std::string_view name);

// Every rule's findings of `drawn`, named after their rule.
std::vector<Finding> CheckCase(const DrawnCase& drawn);
// One rule's findings of `drawn` (none when no rule has that name).
std::vector<Finding> CheckCase(const DrawnCase& drawn, std::string_view rule);

}  // namespace tilefall::gallery
