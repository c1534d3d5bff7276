#pragma once
// Fills the profile's two level-rule seams with `LevelUpRule`. Called by the
// composition root, and by tests that level a profile up.
namespace tilefall {

void InstallLevelUpRuleInProfile();

}  // namespace tilefall
