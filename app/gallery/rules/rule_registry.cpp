/*
 * Keeps the rules in one map sorted by name, which static registrations fill and both CheckCase
 * overloads read.
 */
#include <algorithm>
#include <map>
#include <string>

#include "gallery/rules/rule.h"

namespace tilefall::gallery {
namespace {

std::map<std::string, Rule, std::less<>>& Registry() {
  // Built on first use, so a registration in another file's static initialiser finds it ready
  // whatever order the files are initialised in.
  static std::map<std::string, Rule, std::less<>> rules;
  return rules;
}

void Run(const Rule& rule, const DrawnCase& drawn, std::vector<Finding>& out) {
  for (Finding& finding : rule.check(drawn)) {
    finding.rule = rule.name;
    out.push_back(std::move(finding));
  }
}

}  // namespace

// The first rule of a name stays; emplace ignores a later one with the same name.
RuleRegistration::RuleRegistration(Rule rule) { Registry().emplace(rule.name, rule); }

std::vector<Rule> Rules() {
  std::vector<Rule> rules;
  for (const auto& [name, rule] : Registry()) rules.push_back(rule);
  return rules;
}

const Rule* FindRule(std::string_view name) {
  const auto it = Registry().find(name);
  // Map entries do not move, so the pointer outlasts later registrations.
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<Finding> CheckCase(const DrawnCase& drawn) {
  std::vector<Finding> findings;
  for (const auto& [name, rule] : Registry()) Run(rule, drawn, findings);
  return findings;
}

std::vector<Finding> CheckCase(const DrawnCase& drawn, std::string_view name) {
  std::vector<Finding> findings;
  if (const Rule* rule = FindRule(name)) Run(*rule, drawn, findings);
  return findings;
}

}  // namespace tilefall::gallery
