/*
 * Redraws the band from three transforms, leaving the line unchanged if any reference is missing.
 */
#include "game/throwing/RubberBandLine.h"

namespace Game {

void RubberBandLine::Follow() {
    Engine::LineRenderer* line = _line.Get();
    if (line == nullptr || !_leftTip || !_pullPoint || !_rightTip)
        return;
    line->SetPositions({_leftTip->Position(), _pullPoint->Position(), _rightTip->Position()});
}

}  // namespace Game
