#pragma once
// Render layers, their masks, the sorting layer and the preference keys shared by screens.
#include <cstdint>

namespace tilefall::ProjectConstants {

namespace Layers {
// The engine's standard layers.
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
// The game's own.
inline constexpr int UI2D = 8;
inline constexpr int MovingBackground = 9;
inline constexpr int MenuUI = 10;
inline constexpr int MainGame = 11;
inline constexpr int Background = 12;
}  // namespace Layers

namespace Masks {
inline constexpr int32_t Default = 1 << Layers::Default;
inline constexpr int32_t TransparentFX = 1 << Layers::TransparentFX;
inline constexpr int32_t IgnoreRaycast = 1 << Layers::IgnoreRaycast;
inline constexpr int32_t Water = 1 << Layers::Water;
inline constexpr int32_t UI = 1 << Layers::UI;
inline constexpr int32_t UI2D = 1 << Layers::UI2D;
inline constexpr int32_t MovingBackground = 1 << Layers::MovingBackground;
inline constexpr int32_t MenuUI = 1 << Layers::MenuUI;
inline constexpr int32_t MainGame = 1 << Layers::MainGame;
inline constexpr int32_t Background = 1 << Layers::Background;
}  // namespace Masks

namespace SortingLayers {
inline constexpr const char* Default = "Default";
inline constexpr const char* TopLayer = "TopLayer";  // drawn above Default
}  // namespace SortingLayers

namespace Keys {
inline constexpr const char* LastSongIDPlayed = "LastSongIDPlayed";
inline constexpr const char* canBackgroundMusic = "canBackgroundMusic";
}  // namespace Keys

}  // namespace tilefall::ProjectConstants
