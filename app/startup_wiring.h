#pragma once
// Fills the seams the start-up layers leave open with the game's managers: the
// step runner's profile, lives, high scores, daily reward, ads, analytics and
// social manager; the A/B variants' analytics report; the game data manager's
// downloads (the asset downloader) and its resume handler (the daily reward
// checked again). Called once by the composition root, and by tests that start
// the real game.
namespace tilefall {

void InstallStartupSeams();

}  // namespace tilefall
