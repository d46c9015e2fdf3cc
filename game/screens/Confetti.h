#pragma once
// Confetti: the burst of paper that greets a won level. Two cannons at the bottom corners of
// the area fire the pieces up and inwards; they slow in the air, flutter (each piece turns, so
// its width swings between full and edge-on) and drift down out of the area.
//
// It sits on an object whose RectTransform covers the area (the whole screen), with the pieces
// as child images that it places; the screen's template makes both. Each time the object is
// shown the burst starts again. Pieces move in the area's reference pixels with scaled game
// time, so a paused game holds them in the air. The burst is the same every time (its own seed).

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Game {

class Confetti final : public Engine::Component {
public:
    // Seconds from the shot until the last piece has left the area at the latest.
    static constexpr float Lifetime = 4.0f;

    void SetPieces(std::vector<Engine::Image*> pieces, std::vector<glm::vec4> colors);
    // Reference pixels: the longer side of a piece.
    void SetPieceSize(float size) { _pieceSize = size; }

    // Starts the burst again from the cannons.
    void Burst();
    // Pieces still inside the area.
    int PiecesInFlight() const;
    bool IsPlaying() const { return _time >= 0.0f && _time < Lifetime; }

    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        Engine::Ref<Engine::Image> image;
        glm::vec2 position{0.0f};  // reference pixels from the area's bottom left
        glm::vec2 velocity{0.0f};  // reference pixels per second
        glm::vec2 size{0.0f};
        float spin = 0.0f;   // turns per second
        float phase = 0.0f;  // turns
        float sway = 0.0f;   // reference pixels per second of side drift at its widest
        float delay = 0.0f;  // seconds after the shot at which this piece leaves its cannon
    };

    void Place(Piece& piece) const;
    glm::vec2 AreaSize() const;

    std::vector<Piece> _pieces;
    float _pieceSize = 22.0f;
    // Seconds since the shot; < 0 before the first.
    float _time = -1.0f;
};

}  // namespace Game
