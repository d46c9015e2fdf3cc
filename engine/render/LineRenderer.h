#pragma once
// LineRenderer: a polyline through world points, drawn as a flat ribbon of Width() metres that
// turns to face the camera, in one colour. The points are the line's own data: the renderer draws
// PositionCount() of them, and setting the count to 0 is how a line is cleared. A line draws while
// it is enabled on an active object and has at least two points.
//
// A line is solid, or dashed: SetDashes(dash, gap) draws dashes `dash` metres long along the line
// with `gap` metres between them, the first dash starting at the first point (equal short dashes
// and gaps make a dotted line). The ribbon bends with the line inside a dash too.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class LineRenderer final : public Component {
public:
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with copies of the last point (or the origin) or drops points from the end; a
    // negative count is taken as 0.
    void SetPositionCount(int count) {
        const std::size_t n = count < 0 ? 0u : static_cast<std::size_t>(count);
        _positions.resize(n, _positions.empty() ? glm::vec3(0.0f) : _positions.back());
    }
    // Index in [0, PositionCount()); out of range is a programmer error (std::out_of_range).
    const glm::vec3& GetPosition(int index) const { return _positions.at(Index(index)); }
    void SetPosition(int index, const glm::vec3& position) {
        _positions.at(Index(index)) = position;
    }
    const std::vector<glm::vec3>& Positions() const { return _positions; }
    // Copied into the line's own storage, which is kept: a line set every frame allocates only
    // when it grows past its longest.
    void SetPositions(std::span<const glm::vec3> positions) {
        _positions.assign(positions.begin(), positions.end());
    }
    void SetPositions(std::initializer_list<glm::vec3> positions) { _positions.assign(positions); }

    float Width() const { return _width; }
    void SetWidth(float width) { _width = width < 0.0f ? 0.0f : width; }
    // Linear RGBA, 0..1.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    float DashLength() const { return _dashLength; }
    float DashGap() const { return _dashGap; }
    // Both in metres; a dash or gap of 0 or less draws the line solid.
    void SetDashes(float dash, float gap) {
        _dashLength = dash > 0.0f ? dash : 0.0f;
        _dashGap = gap > 0.0f ? gap : 0.0f;
    }
    bool IsDashed() const { return _dashLength > 0.0f && _dashGap > 0.0f; }

    bool IsDrawn() const { return IsActiveAndEnabled() && _positions.size() >= 2 && _width > 0.0f; }

private:
    static std::size_t Index(int index) {
        return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
    }

    std::vector<glm::vec3> _positions;
    float _width = 0.08f;
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 0.9f};
    float _dashLength = 0.0f;
    float _dashGap = 0.0f;
};

}  // namespace Engine
