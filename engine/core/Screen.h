#pragma once
// The screen of a run that names none: a portrait phone. The engine reports it until an input
// source says otherwise (GameEngine::ScreenSize).

namespace Engine {

inline constexpr int DefaultScreenWidth = 720;
inline constexpr int DefaultScreenHeight = 1280;

}  // namespace Engine
