#include "game/screens/Confetti.h"

#include <cmath>
#include <random>

#include "engine/core/GameEngine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Game {

namespace {

constexpr float kTurn = 6.2831853f;
// Reference pixels per second squared, and the share of speed the air takes each second.
constexpr float kGravity = 900.0f;
constexpr float kDrag = 1.6f;
// The fall speed a flutter settles to: paper does not drop like a stone.
constexpr float kFallSpeed = 240.0f;

}  // namespace

void Confetti::SetPieces(std::vector<Engine::Image*> pieces, std::vector<glm::vec4> colors) {
    _pieces.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece piece;
        piece.image = pieces[i];
        if (!colors.empty())
            pieces[i]->SetColor(colors[i % colors.size()]);
        _pieces.push_back(std::move(piece));
    }
}

glm::vec2 Confetti::AreaSize() const {
    const auto* rect = GetComponent<Engine::RectTransform>();
    return rect != nullptr ? rect->ReferenceRect().size : glm::vec2(720.0f, 1280.0f);
}

void Confetti::Burst() {
    const glm::vec2 area = AreaSize();
    std::mt19937 random(20261224u);
    const auto between = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        Piece& piece = _pieces[i];
        const bool left = i % 2 == 0;
        piece.position = {left ? 0.0f : area.x, area.y * 0.12f};
        // Up and inwards, fanned out; fast enough to reach the top third of any shape.
        const float angle = glm::radians(between(52.0f, 82.0f));
        const float speed = between(0.9f, 1.45f) * area.y;
        piece.velocity = {(left ? 1.0f : -1.0f) * std::cos(angle) * speed, std::sin(angle) * speed};
        piece.size = glm::vec2(_pieceSize, _pieceSize * between(0.45f, 0.7f));
        piece.spin = between(0.8f, 2.2f) * (i % 3 == 0 ? -1.0f : 1.0f);
        piece.phase = between(0.0f, 1.0f);
        piece.sway = between(40.0f, 110.0f);
        piece.delay = between(0.0f, 0.25f);
    }
    _time = 0.0f;
    for (Piece& piece : _pieces)
        Place(piece);
}

void Confetti::Place(Piece& piece) const {
    Engine::Image* image = piece.image.Get();
    if (image == nullptr)
        return;
    auto* rect = image->GetComponent<Engine::RectTransform>();
    const bool waiting = _time < piece.delay;
    const bool gone = piece.position.y < -piece.size.x || _time >= Lifetime;
    // Pieces not in the air are switched off, so a screen's list of widgets shows only those
    // that are.
    Engine::GameObject& object = image->GetGameObject();
    if (object.ActiveSelf() != (!waiting && !gone))
        object.SetActive(!waiting && !gone);
    if (rect == nullptr)
        return;
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->SetPivot(glm::vec2(0.5f));
    rect->SetAnchoredPosition(piece.position);
    // Turning about its long axis: the width swings from full to edge-on and back.
    const float turn = std::abs(std::cos(piece.phase * kTurn));
    rect->SetSizeDelta({piece.size.x * (0.15f + 0.85f * turn), piece.size.y});
}

int Confetti::PiecesInFlight() const {
    int count = 0;
    for (const Piece& piece : _pieces)
        if (piece.image && piece.image->GetGameObject().ActiveSelf())
            ++count;
    return count;
}

void Confetti::OnEnable() {
    Burst();
}

void Confetti::Update() {
    if (_time < 0.0f || _time >= Lifetime)
        return;
    const float dt = GetEngine().GetTime().DeltaTime();
    _time += dt;
    for (Piece& piece : _pieces) {
        if (_time >= piece.delay) {
            piece.velocity.y -= kGravity * dt;
            piece.velocity *= std::max(0.0f, 1.0f - kDrag * dt);
            piece.velocity.y = std::max(piece.velocity.y, -kFallSpeed);
            piece.phase += piece.spin * dt;
            piece.position += piece.velocity * dt;
            piece.position.x += std::sin(piece.phase * kTurn * 0.5f) * piece.sway * dt;
        }
        Place(piece);
    }
}

}  // namespace Game
