#pragma once
// GameSounds: every sound of the game, by name, and how each is made. They are synthesised at
// start-up (engine/audio's SoundSynth), so the game ships no sound files.
//
// Who plays what, at the moment it happens:
//   RubberStretch  the rubber view, while the band stretches; its pitch follows the stretch
//   ThrowWhoosh    the throw view, as the loaded stickman leaves
//   HitThud        the thrown stickman's impact view, at its hit; loud by its momentum (HitVolume)
//   Crumble        a target figure turning ragdoll; merged by the mixer, so a collapse of a
//                  hundred figures is a rumble of a few starts a second, not a hundred clicks
//   MergeChime     the board, at a merge; higher for each step up the merge chain (ChimePitch)
//   BuyClick       the board, when a bought stickman lands on it
//   ButtonTap      every screen button, at its click
//   WinStinger, LoseStinger   the win and lost screens, as they appear
//   Ambience       a quiet loop under everything, for the whole run (GameAudio)
//
// The loudness of each is set here (volume, voice limits), so that the busiest moment, a whole
// tower coming down with hits and a stinger, stays under the mixer's limiter.

#include <string_view>

namespace Engine {
class Audio;
}

namespace Game {

class GameSounds {
public:
    GameSounds() = delete;

    static constexpr std::string_view RubberStretch = "RubberStretch";
    static constexpr std::string_view ThrowWhoosh = "ThrowWhoosh";
    static constexpr std::string_view HitThud = "HitThud";
    static constexpr std::string_view Crumble = "Crumble";
    static constexpr std::string_view MergeChime = "MergeChime";
    static constexpr std::string_view BuyClick = "BuyClick";
    static constexpr std::string_view ButtonTap = "ButtonTap";
    static constexpr std::string_view WinStinger = "WinStinger";
    static constexpr std::string_view LoseStinger = "LoseStinger";
    static constexpr std::string_view Ambience = "Ambience";

    // Makes every sound and adds it to `audio`.
    static void AddTo(Engine::Audio& audio);

    // Plays ButtonTap: a free function, so that a button's click list can hold it for the
    // button's whole life.
    static void PlayButtonTap();

    // A hit's volume for the impulse it carries (kg m/s): a Baby's hit is a knock, a Fat's a
    // thump; never silent, never past full.
    static float HitVolume(float impulse);
    // A hit's pitch: heavier hits sound deeper.
    static float HitPitch(float impulse);
    // The chime of a merge that makes a stickman `tier` steps up the merge chain (0: the first
    // kind): a whole tone higher per step.
    static float ChimePitch(int tier);
    // The band's stretch from 0 (rest) to 1 (ready): pitch and volume of RubberStretch.
    static float StretchPitch(float stretch);
    static float StretchVolume(float stretch);
};

}  // namespace Game
