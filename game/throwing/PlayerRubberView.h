#pragma once
// PlayerRubberView: the rubber's pull point. Aiming stretches it back to the tension position;
// only when that stretch completes is the rig ready to throw. Aiming's end lets it return to
// rest; a release that came too early makes it wobble back, swinging side to side, so the player
// sees the band was let go before it was drawn. The stretch creaks (GameSounds::RubberStretch),
// higher and louder the further the band is drawn.

#include <glm/glm.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/throwing/PlayerView.h"

namespace Game {

class PlayerRubberView : public PlayerView {
public:
    void SetLaunchRubberPoint(Engine::Transform* point) { _launchRubberPoint = point; }
    Engine::Transform* GetLaunchRubberPoint() const { return _launchRubberPoint.Get(); }
    const glm::vec3& GetDefaultPos() const { return _defaultPos; }
    const glm::vec3& GetTensionPos() const { return _tensionPos; }
    bool IsWobbling() const { return _doWobble.IsPlaying(); }

    // The wobble of an early release: seconds, swings and their first width (metres, local X).
    static constexpr float kWobbleSeconds = 0.45f;
    static constexpr float kWobbleSwings = 3.0f;
    static constexpr float kWobbleAmplitude = 0.12f;

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    void OnAimingStart();
    void OnAimingStop();
    void OnShootTooEarly();
    // How far the band is drawn: 0 at rest, 1 at the tension position.
    float Stretch() const;
    void StopStretchSound(float fadeSeconds);

    Engine::Ref<Engine::Transform> _launchRubberPoint;
    glm::vec3 _defaultPos{0.0f};
    glm::vec3 _tensionPos{0.0f};
    Engine::Tween _doShootTension;
    Engine::Tween _doDefaultTension;
    Engine::Tween _doWobble;
    // 0 .. 1 through the wobble.
    float _wobble = 0.0f;
    Engine::SoundHandle _stretchSound;
};

}  // namespace Game
