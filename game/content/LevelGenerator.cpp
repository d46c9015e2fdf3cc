// The level generator. Contents:
//   document pieces: layers, anchored zones, units, platform parts;
//   the shapes, each sized to a number of figures;
//   GenerateLevel: the draw of shape, size, theme and scenery for one level number.
#include "game/content/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelGeneratorConfig.h"

namespace Game {

namespace {

// Members keep the order they are written in, so a level written out reads as a person would
// write it.
using json = nlohmann::ordered_json;

// The cell the shapes' sizes are written in (the default figure of a level file), metres. A
// level of larger figures scales every count to about the same metres: a wall of 8 such cells is
// 2.4 m long whatever the figures.
constexpr float kReferenceCellX = 0.3f;
constexpr float kReferenceCellY = 0.5f;
// The rig's place; distances are measured from it along +Z.
constexpr float kRigZ = -1.0f;
// The ground's top (the theme's ground box).
constexpr float kGroundTop = -0.1f;
// Tallest structure: above about 6 m a throw cannot reach its top from the rig.
constexpr float kMaxHeight = 6.0f;

// Short numbers in a written level file: millimetres.
double Tidy(float value) {
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

json Vec3(float x, float y, float z) {
    return json::array({Tidy(x), Tidy(y), Tidy(z)});
}

json GridLayer(int x, int z, int repeat = 1, bool hollow = false) {
    json layer = {{"count", {x, z}}};
    if (hollow)
        layer["hollow"] = true;
    if (repeat > 1)
        layer["repeat"] = repeat;
    return layer;
}

json CellsLayer(const std::vector<std::string>& rows, int repeat = 1) {
    json layer = {{"cells", rows}};
    if (repeat > 1)
        layer["repeat"] = repeat;
    return layer;
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

// What one shape puts into the level: the platform's parts, the units, and the figure counts
// the anchored zones need.
struct Composition {
    // The figures' cell.
    glm::vec3 cell{kReferenceCellX, kReferenceCellY, kReferenceCellX};
    // Where the structure stands: the platform's top and its centre on the ground.
    float top = 0.6f;
    float centreZ = 12.0f;
    float anchoredShare = 0.05f;
    json platform = json::array();
    json units = json::array();
    int figures = 0;

    // `cells` of the reference cell across (X or Z) and up, in this level's cells; at least
    // `least`.
    int Across(int cells, int least = 1) const {
        return std::max(least, static_cast<int>(std::lround(static_cast<float>(cells) *
                                                            kReferenceCellX / cell.x)));
    }
    int Up(int cells, int least = 1) const {
        return std::max(least, static_cast<int>(std::lround(static_cast<float>(cells) *
                                                            kReferenceCellY / cell.y)));
    }
    // The tallest structure, in layers.
    int MaxLayers() const { return std::max(3, static_cast<int>(kMaxHeight / cell.y)); }

    // A box part whose top is at `topY`, standing on the ground.
    void Slab(const std::string& name, float x, float z, float sizeX, float sizeZ, float topY,
              float bottomY = kGroundTop) {
        const float height = topY - bottomY;
        platform.push_back({{"name", name},
                            {"position", Vec3(x, bottomY + height / 2, z)},
                            {"size", Vec3(sizeX, height, sizeZ)}});
    }
    void Round(const std::string& name, float x, float z, float diameter, float topY) {
        const float height = topY - kGroundTop;
        platform.push_back({{"name", name},
                            {"shape", "round"},
                            {"position", Vec3(x, kGroundTop + height / 2, z)},
                            {"size", Vec3(diameter, height, diameter)}});
    }

    // A unit whose base is at `baseY`; its anchored zone covers the middle of the bottom layer,
    // about `anchoredShare` of the unit's figures, at least one. `bottomX` by `bottomZ` is the
    // bottom layer's grid; `zoneOffset` moves the zone within it (hollow bottoms anchor an edge).
    // With a `legShare` the bottom is two legs, the left one at `zoneOffset` and its mirror image
    // across x 0: the zone spans both, `legShare` of the share in each, so that a deck or a
    // lintel stays held when either leg is knocked out.
    void Unit(const std::string& name, float x, float baseY, float z, json layers, int unitFigures,
              int bottomX, int bottomZ, glm::vec2 zoneOffset = glm::vec2(0.0f),
              float legShare = 0.0f) {
        const bool bothLegs = legShare > 0.0f;
        const int wanted =
            std::max(1, static_cast<int>(std::lround((bothLegs ? legShare : 1.0f) * anchoredShare *
                                                     static_cast<float>(unitFigures))));
        int kx = 1, kz = 1;
        // At most a third of a broad bottom: a low unit held at most of its foot outlasts every
        // throw.
        const int most = bottomX * bottomZ >= 16 ? bottomX * bottomZ / 3 : bottomX * bottomZ;
        bool broad = false;
        while (kx * kz < wanted && (kx < bottomX || kz < bottomZ)) {
            const bool wider = (kx <= kz && kx < bottomX) || kz >= bottomZ;
            if ((wider ? (kx + 1) * kz : kx * (kz + 1)) > most) {
                broad = true;
                break;
            }
            if (wider)
                ++kx;
            else
                ++kz;
        }
        // A bottom too small for the share (a ring's front edge, a thin tower) anchors the
        // layers above it too, up to three: otherwise one throw brings the whole unit down.
        const int rows = broad ? 1 : Clamp((wanted + kx * kz - 1) / (kx * kz), 1, 3);
        const float zoneHeight = static_cast<float>(rows - 1) * cell.y + 0.2f;
        const float legWidth = (static_cast<float>(kx) - 0.2f) * cell.x;
        json zone = {{"center", Vec3(bothLegs ? 0.0f : zoneOffset.x, zoneHeight / 2, zoneOffset.y)},
                     {"size", Vec3(bothLegs ? 2 * std::abs(zoneOffset.x) + legWidth : legWidth,
                                   zoneHeight, (static_cast<float>(kz) - 0.2f) * cell.z)}};
        units.push_back({{"name", name},
                         {"position", Vec3(x, baseY, z)},
                         {"anchoredZone", std::move(zone)},
                         {"layers", std::move(layers)}});
        figures += unitFigures;
    }
};

using Shape = std::function<void(Composition&, Engine::Random&, int)>;

int Layers(int figures, int perLayer, int low, int high) {
    return Clamp(static_cast<int>(std::lround(static_cast<float>(figures) /
                                              static_cast<float>(std::max(perLayer, 1)))),
                 low, high);
}

// A grid tower, narrowing for its top third when it is wide enough; wider for more figures.
void Tower(Composition& c, Engine::Random& r, int figures) {
    const int h = r.Range(c.Up(7), c.MaxLayers() + 1);
    const float footprint = static_cast<float>(figures) / static_cast<float>(h);
    const int w = Clamp(static_cast<int>(std::lround(std::sqrt(footprint) * r.Range(0.8f, 1.25f))),
                        c.Across(3), c.Across(7));
    const int d =
        Clamp(static_cast<int>(std::lround(footprint / static_cast<float>(w))), 2, c.Across(6));
    json layers = json::array();
    int count = 0;
    const int narrow = (w >= 4 && d >= 3) ? h / 3 : 0;
    layers.push_back(GridLayer(w, d, h - narrow));
    count += w * d * (h - narrow);
    if (narrow > 0) {
        layers.push_back(GridLayer(w - 1, d - 1, narrow));
        count += (w - 1) * (d - 1) * narrow;
    }
    c.Slab("Platform", 0, c.centreZ, w * c.cell.x + 1.2f, d * c.cell.z + 1.2f, c.top);
    c.Unit("Tower", 0, c.top, c.centreZ, std::move(layers), count, w, d);
}

// A long wall in two halves, with battlements.
void Wall(Composition& c, Engine::Random& r, int figures) {
    // A wall two rows deep is a row lower: as many figures make a longer wall, not a thick
    // pillar that one throw brings down whole.
    const int d = r.Range(1, 3), h = r.Range(c.Up(4), c.Up(7)) - (d - 1);
    const int half = Clamp(figures / (2 * d * (h + 1)), 3, c.Across(8));
    std::string battlement;
    for (int i = 0; i < half; ++i)
        battlement += (i % 2 == 0) ? '#' : '.';
    const std::vector<std::string> top(static_cast<std::size_t>(d), battlement);
    int battlementFigures = 0;
    for (char ch : battlement)
        battlementFigures += ch == '#' ? d : 0;
    const float width = half * c.cell.x;
    c.Slab("Platform", 0, c.centreZ, 2 * width + 1.2f, d * c.cell.z + 1.4f, c.top);
    for (int side = 0; side < 2; ++side) {
        json layers = json::array({GridLayer(half, d, h), CellsLayer(top)});
        c.Unit(side == 0 ? "WallLeft" : "WallRight", (side == 0 ? -0.5f : 0.5f) * width, c.top,
               c.centreZ, std::move(layers), half * d * h + battlementFigures, half, d);
    }
}

// Square steps, each narrower by one cell on every side.
void Pyramid(Composition& c, Engine::Random& r, int figures) {
    const int repeat = r.Range(1, 3);
    int base = 3;
    const auto total = [&](int b) {
        int sum = 0;
        for (int s = b; s >= 1; s -= 2)
            sum += s * s * repeat;
        return sum;
    };
    while (base < c.Across(11) && total(base + 1) <= figures)
        ++base;
    json layers = json::array();
    for (int s = base; s >= 1; s -= 2)
        layers.push_back(GridLayer(s, s, repeat));
    c.Slab("Platform", 0, c.centreZ, base * c.cell.x + 1.2f, base * c.cell.z + 1.2f, c.top);
    c.Unit("Pyramid", 0, c.top, c.centreZ, std::move(layers), total(base), base, base);
}

// A hollow square, layer on layer, anchored at its front edge.
void Ring(Composition& c, Engine::Random& r, int figures) {
    const int n = r.Range(c.Across(5, 3), c.Across(9));
    const int perLayer = 4 * n - 4;
    const int h = Layers(figures, perLayer, 3, c.Up(10));
    json layers = json::array({GridLayer(n, n, h, true)});
    c.Round("Platform", 0, c.centreZ, n * c.cell.x * 1.42f + 0.3f, c.top);
    c.Unit("Ring", 0, c.top, c.centreZ, std::move(layers), perLayer * h, n, 1,
           {0.0f, -(n - 1) * c.cell.z / 2});
}

// Corner towers, curtain walls between them and a keep in the middle. Each wall is a unit of its
// own, anchored at its own foot: a throw that breaks the front wall leaves the others standing.
void Castle(Composition& c, Engine::Random& r, int figures) {
    // At least a cell of wall between the corner towers.
    int n = r.Range(c.Across(7, 5), c.Across(10, 6));
    int wallHeight = r.Range(c.Up(3, 2), c.Up(5, 3));
    int towerHeight = wallHeight + r.Range(c.Up(2), c.Up(4));
    // Walls, towers and the lowest keep within the level's figures: lower towers first, then a
    // smaller castle, then lower walls.
    const auto least = [&] {
        const int keep = std::min(n - 4, 3);
        return 4 * (n - 4) * wallHeight + 16 * towerHeight + keep * keep * (wallHeight + 1);
    };
    while (least() > figures && (towerHeight > wallHeight + 1 || n > 5 || wallHeight > 2)) {
        if (towerHeight > wallHeight + 1)
            --towerHeight;
        else if (n > 5)
            --n;
        else
            towerHeight = --wallHeight + 1;
    }
    const float size = n * c.cell.x + 1.4f;
    c.Slab("Platform", 0, c.centreZ, size, size, c.top);
    // The walls run between the corner towers, n - 4 cells each.
    const int wall = n - 4;
    const float edgeX = (n - 1) * c.cell.x / 2, edgeZ = (n - 1) * c.cell.z / 2;
    c.Unit("WallFront", 0, c.top, c.centreZ - edgeZ, json::array({GridLayer(wall, 1, wallHeight)}),
           wall * wallHeight, wall, 1);
    c.Unit("WallBack", 0, c.top, c.centreZ + edgeZ, json::array({GridLayer(wall, 1, wallHeight)}),
           wall * wallHeight, wall, 1);
    c.Unit("WallLeft", -edgeX, c.top, c.centreZ, json::array({GridLayer(1, wall, wallHeight)}),
           wall * wallHeight, 1, wall);
    c.Unit("WallRight", edgeX, c.top, c.centreZ, json::array({GridLayer(1, wall, wallHeight)}),
           wall * wallHeight, 1, wall);
    const float corner = (n - 2) * c.cell.x / 2 + c.cell.x / 2;
    int towerIndex = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            c.Unit(fmt::format("Tower{}", ++towerIndex), sx * (corner - c.cell.x / 2), c.top,
                   c.centreZ + sz * (corner - c.cell.z / 2),
                   json::array({GridLayer(2, 2, towerHeight)}), 4 * towerHeight, 2, 2);
    // A squat keep, lower than the towers: a thin one falls whole to any hit at its foot. On a
    // castle too small for a keep of three, one of a single cell's width less.
    const int left = figures - c.figures;
    const int keep = wall >= 3 ? 3 : wall;
    const int keepHeight =
        Clamp(left / (keep * keep), wallHeight + 1, std::max(towerHeight - 1, wallHeight + 1));
    c.Unit("Keep", 0, c.top, c.centreZ, json::array({GridLayer(keep, keep, keepHeight)}),
           keep * keep * keepHeight, keep, keep);
}

// Two spans side by side, each a deck on two pillars over a gap in the platform: a unit each, so
// that a throw that brings one span down leaves the other standing.
void Bridge(Composition& c, Engine::Random& r, int figures) {
    const int span = r.Range(c.Across(6, 5), c.Across(9, 6));
    const int d = 2;
    const int pillar = 2;
    int pillarHeight = r.Range(c.Up(4), c.Up(7));
    // Two spans of the lowest deck within the figures: lower pillars.
    while (2 * (2 * pillar * d * pillarHeight + span * d) > figures && pillarHeight > 2)
        --pillarHeight;
    const float gap = c.cell.x;
    std::string legs(static_cast<std::size_t>(span), '.');
    for (int i = 0; i < pillar; ++i)
        legs[static_cast<std::size_t>(i)] = legs[static_cast<std::size_t>(span - 1 - i)] = '#';
    const int legFigures = 2 * pillar * d * pillarHeight;
    const int deckLayers = Clamp((figures / 2 - legFigures) / (span * d), 1, 2);
    // Each span's centre, and its legs' centres from it.
    const float spanX = (span * c.cell.x + gap) / 2;
    const float footX = (span - pillar) * c.cell.x / 2;
    const float pierWidth = pillar * c.cell.x + 0.4f;
    for (float sx : {-1.0f, 1.0f})
        c.Slab(sx < 0 ? "PierLeft" : "PierRight", sx * (spanX + footX), c.centreZ, pierWidth,
               d * c.cell.z + 1.0f, c.top);
    c.Slab("PierMiddle", 0, c.centreZ, 2 * (spanX - footX) + pierWidth, d * c.cell.z + 1.0f, c.top);
    for (float sx : {-1.0f, 1.0f})
        c.Unit(sx < 0 ? "SpanLeft" : "SpanRight", sx * spanX, c.top, c.centreZ,
               json::array({CellsLayer(std::vector<std::string>(d, legs), pillarHeight),
                            GridLayer(span, d, deckLayers)}),
               legFigures + span * d * deckLayers, pillar, d, {-footX, 0.0f}, 0.5f);
}

// A tower on a slab held up by four thin pillars.
void Stilts(Composition& c, Engine::Random& r, int figures) {
    const int w = r.Range(c.Across(3, 2), c.Across(5, 3));
    const float slabTop = r.Range(1.8f, 3.0f);
    const float slab = w * c.cell.x + 1.0f;
    c.Slab("Slab", 0, c.centreZ, slab, slab, slabTop, slabTop - 0.25f);
    const float leg = slab / 2 - 0.2f;
    int index = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            c.Slab(fmt::format("Stilt{}", ++index), sx * leg, c.centreZ + sz * leg, 0.3f, 0.3f,
                   slabTop - 0.25f);
    const int h = Layers(figures, w * w, c.Up(4), c.Up(9));
    c.Unit("Tower", 0, slabTop, c.centreZ, json::array({GridLayer(w, w, h)}), w * w * h, w, w);
}

// Steps rising away from the rig: each step drops its nearest row.
void Stairs(Composition& c, Engine::Random& r, int figures) {
    int depth = r.Range(c.Across(5, 3), c.Across(9, 4));
    int perStep = r.Range(1, 3);
    int width = 3;
    const auto total = [&](int w) { return w * perStep * depth * (depth + 1) / 2; };
    // The narrowest stairs within the figures: lower steps first, then fewer of them.
    while (total(width) > figures && (perStep > 1 || depth > 3)) {
        if (perStep > 1)
            --perStep;
        else
            --depth;
    }
    while (width < c.Across(10) && total(width + 1) <= figures)
        ++width;
    json layers = json::array();
    for (int step = 0; step < depth; ++step) {
        std::vector<std::string> rows(static_cast<std::size_t>(depth),
                                      std::string(static_cast<std::size_t>(width), '.'));
        // Far rows first: the first `depth - step` rows stand.
        for (int row = 0; row < depth - step; ++row)
            rows[static_cast<std::size_t>(row)] = std::string(static_cast<std::size_t>(width), '#');
        layers.push_back(CellsLayer(rows, perStep));
    }
    c.Slab("Platform", 0, c.centreZ, width * c.cell.x + 1.2f, depth * c.cell.z + 1.2f, c.top);
    c.Unit("Stairs", 0, c.top, c.centreZ, std::move(layers), total(width), width, depth);
}

// A low wall in front shields the base of a tall tower behind it.
void BehindWall(Composition& c, Engine::Random& r, int figures) {
    const int wallWidth = r.Range(c.Across(8), c.Across(12)), wallHeight = r.Range(2, c.Up(4));
    // Three figures wide at least: a thinner tower falls whole at the first hit over the wall.
    const int towerWidth = r.Range(c.Across(3, 3), c.Across(5, 4));
    // The wall is two rows deep: it holds a good part of the figures, so that a throw over it
    // that fells the tower is not the whole level.
    const int wallDepth = 2;
    const int wallFigures = wallWidth * wallDepth * wallHeight;
    // The wall's figures come out of the tower's: the tower is at most as many layers shorter
    // than the tallest one as the wall is high.
    const int towerHeight =
        Layers(figures - wallFigures, towerWidth * towerWidth, c.Up(4), c.MaxLayers() - wallHeight);
    const float gap = 0.6f;
    const float depth = (wallDepth + towerWidth) * c.cell.z + gap;
    const float wallZ = c.centreZ - (depth - wallDepth * c.cell.z) / 2;
    const float towerZ = c.centreZ + (depth - towerWidth * c.cell.z) / 2;
    c.Slab("Platform", 0, c.centreZ, wallWidth * c.cell.x + 1.0f, depth + 1.2f, c.top);
    c.Unit("LowWall", 0, c.top, wallZ, json::array({GridLayer(wallWidth, wallDepth, wallHeight)}),
           wallFigures, wallWidth, wallDepth);
    c.Unit("Tower", 0, c.top, towerZ, json::array({GridLayer(towerWidth, towerWidth, towerHeight)}),
           towerWidth * towerWidth * towerHeight, towerWidth, towerWidth);
}

// Small towers, each on a round platform of its own, far enough apart that one falling
// reaches no further than the next, and turned so that no two stand in one line from the rig:
// a throw brings down one or two of them, not the lot.
void Cluster(Composition& c, Engine::Random& r, int figures) {
    const int count = r.Range(3, 5);
    struct Pad {
        int w, h;
        float top;
    };
    std::vector<Pad> pads;
    int total = 0;
    const int lowest = c.Up(3, 2), highest = c.Up(6);
    for (int i = 0; i < count; ++i) {
        const int w = r.Range(2, c.Across(4, 3));
        const int h = Clamp(Layers(figures / count, w * w, lowest, highest) + r.Range(-1, 1),
                            lowest, highest);
        pads.push_back({w, h, std::max(c.top + r.Range(-0.3f, 0.5f), 0.3f)});
        total += w * w * h;
    }
    // Whole layers round up: the tallest give one back until the towers keep a little under the
    // number.
    const int most = figures - figures / 20;
    for (;;) {
        auto tallest = std::max_element(pads.begin(), pads.end(),
                                        [](const Pad& a, const Pad& b) { return a.h < b.h; });
        if (total <= most || tallest->h <= lowest)
            break;
        --tallest->h;
        total -= tallest->w * tallest->w;
    }
    float reach = 0.0f;
    for (const Pad& pad : pads)
        reach = std::max(
            reach, static_cast<float>(pad.h) * c.cell.y + static_cast<float>(pad.w) * c.cell.x);
    const float step = 6.2831853f / static_cast<float>(count);
    const float spread = std::min(0.9f * reach / (2.0f * std::sin(step / 2)), 3.0f);
    // An even count on a ring has pairs straight behind each other unless the ring is turned.
    const float turn = count % 2 == 0 ? step / 4 : 0.0f;
    for (int i = 0; i < count; ++i) {
        const Pad& pad = pads[static_cast<std::size_t>(i)];
        const float angle = turn + step * static_cast<float>(i) + r.Range(-0.12f, 0.12f);
        const float x = spread * std::sin(angle);
        const float z = c.centreZ + spread * std::cos(angle);
        c.Round(fmt::format("Pad{}", i + 1), x, z, pad.w * c.cell.x * 1.45f + 0.5f, pad.top);
        c.Unit(fmt::format("Tower{}", i + 1), x, pad.top, z,
               json::array({GridLayer(pad.w, pad.w, pad.h)}), pad.w * pad.w * pad.h, pad.w, pad.w);
    }
}

// Two towers side by side, one taller.
void Twin(Composition& c, Engine::Random& r, int figures) {
    const int w = r.Range(c.Across(3, 2), c.Across(5, 3));
    const int tall = Layers(figures * 3 / 5, w * w, c.Up(5), c.MaxLayers());
    const int low = Layers(figures * 2 / 5, w * w, c.Up(3), c.MaxLayers());
    const float x = (w * c.cell.x) / 2 + 0.35f;
    c.Slab("Platform", 0, c.centreZ, 2 * w * c.cell.x + 1.8f, w * c.cell.z + 1.2f, c.top);
    const bool leftTall = r.Range(0, 2) == 0;
    c.Unit("TowerLeft", -x, c.top, c.centreZ, json::array({GridLayer(w, w, leftTall ? tall : low)}),
           w * w * (leftTall ? tall : low), w, w);
    c.Unit("TowerRight", x, c.top, c.centreZ, json::array({GridLayer(w, w, leftTall ? low : tall)}),
           w * w * (leftTall ? low : tall), w, w);
}

// A hollow cube with a solid roof.
void HollowBox(Composition& c, Engine::Random& r, int figures) {
    const int n = r.Range(c.Across(5, 3), c.Across(8, 4));
    const int perLayer = 4 * n - 4;
    const int h = Layers(figures - n * n, perLayer, c.Up(3, 2), c.Up(9));
    c.Slab("Platform", 0, c.centreZ, n * c.cell.x + 1.2f, n * c.cell.z + 1.2f, c.top);
    c.Unit("Box", 0, c.top, c.centreZ, json::array({GridLayer(n, n, h, true), GridLayer(n, n)}),
           perLayer * h + n * n, n, 1, {0.0f, -(n - 1) * c.cell.z / 2});
}

// Two legs and a lintel on one platform: a gate to throw through or at.
void Arch(Composition& c, Engine::Random& r, int figures) {
    const int span = r.Range(c.Across(8, 6), c.Across(12, 7)),
              d = r.Range(c.Across(2, 1), c.Across(4, 2)), leg = 2;
    const int legHeight = r.Range(c.Up(4), c.Up(7));
    std::string legs(static_cast<std::size_t>(span), '.');
    for (int i = 0; i < leg; ++i)
        legs[static_cast<std::size_t>(i)] = legs[static_cast<std::size_t>(span - 1 - i)] = '#';
    const int lintel = Clamp((figures - 2 * leg * d * legHeight) / (span * d), 1, c.Up(4));
    c.Slab("Platform", 0, c.centreZ, span * c.cell.x + 1.2f, d * c.cell.z + 1.2f, c.top);
    // Each leg carries the whole lintel: held at the unit's full share, or one throw at either
    // leg brings the gate down whole.
    c.Unit("Arch", 0, c.top, c.centreZ,
           json::array(
               {CellsLayer(std::vector<std::string>(static_cast<std::size_t>(d), legs), legHeight),
                GridLayer(span, d, lintel)}),
           2 * leg * d * legHeight + span * d * lintel, leg, d,
           {-(span - leg) * c.cell.x / 2, 0.0f}, 1.0f);
}

const std::vector<std::pair<std::string_view, Shape>>& ShapeTable() {
    static const std::vector<std::pair<std::string_view, Shape>> table = {
        {"tower", Tower},     {"wall", Wall},     {"pyramid", Pyramid},
        {"ring", Ring},       {"castle", Castle}, {"bridge", Bridge},
        {"stilts", Stilts},   {"stairs", Stairs}, {"behindWall", BehindWall},
        {"cluster", Cluster}, {"twin", Twin},     {"hollowBox", HollowBox},
        {"arch", Arch},
    };
    return table;
}

// The draw of one level: a generator of its own, from the seed and the level number only.
Engine::Random RandomFor(std::uint32_t seed, int levelNumber) {
    return Engine::Random(seed ^ (static_cast<std::uint32_t>(levelNumber) * 2654435761u));
}

// The order of the shapes in the `cycle`-th run through them: a shuffle of its own.
std::vector<std::size_t> ShapeCycle(const LevelGeneratorConfig& config, int cycle) {
    std::vector<std::size_t> order(config.Shapes().size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    Engine::Random random = RandomFor(config.Seed() + 7u, cycle);
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1],
                  order[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    return order;
}

// The shape of level N. The shapes come in runs, each a shuffle of all of them, so every shape
// turns up once a run; a run never starts with the shape the one before ended on.
std::string_view ShapeOf(const LevelGeneratorConfig& config, int levelNumber) {
    const auto& shapes = config.Shapes();
    const int count = static_cast<int>(shapes.size());
    const int cycle = (levelNumber - 1) / count;
    std::vector<std::size_t> order = ShapeCycle(config, cycle);
    if (cycle > 0 && count > 1 && order.front() == ShapeCycle(config, cycle - 1).back())
        std::swap(order.front(), order.back());
    return shapes[order[static_cast<std::size_t>((levelNumber - 1) % count)]];
}

}  // namespace

const std::vector<std::string_view>& GeneratedShapes() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& [name, shape] : ShapeTable())
            list.push_back(name);
        return list;
    }();
    return names;
}

nlohmann::ordered_json GenerateLevel(const LevelGeneratorConfig& config, int levelNumber,
                                     int ordinal) {
    Engine::Random random = RandomFor(config.Seed(), levelNumber);
    const bool boss = levelNumber % config.BossEvery() == 0;
    const std::string_view shapeName = ShapeOf(config, levelNumber);
    int figures = static_cast<int>(
        std::lround(boss ? config.BossFigures().At(ordinal) : config.Figures().At(ordinal)));
    const int themeIndex =
        ((levelNumber - 1) / config.LevelsPerTheme()) % static_cast<int>(config.Themes().size());

    // A shape's parts come in whole layers and rows, so it may overshoot its number: built again
    // smaller (with the same draws) until it keeps within a fifth over it.
    const int most = std::min(figures * 6 / 5, kMaxFiguresPerLevel);
    const glm::vec3 cell = config.Figure().cell;
    Composition composition;
    for (;;) {
        composition = Composition();
        composition.cell = cell;
        composition.top = config.PlatformHeight().At(ordinal);
        composition.centreZ = kRigZ + config.Distance().At(ordinal);
        composition.anchoredShare = config.AnchoredShare().At(ordinal);
        Engine::Random draws = random;
        for (const auto& [name, shape] : ShapeTable())
            if (name == shapeName)
                shape(composition, draws, figures);
        if (composition.figures <= most || figures <= 10)
            break;
        figures -= std::max(figures / 10, 1);
    }

    json level = {
        {"comment", fmt::format("Generated level {}: {} of {} figures (generator seed {})",
                                levelNumber, shapeName, composition.figures, config.Seed())},
        {"theme", config.Themes()[static_cast<std::size_t>(themeIndex)]},
        {"boss", boss},
        {"garbageCollector",
         {{"activateDeleteDelay", Tidy(config.CleanUp().activateDeleteDelay)},
          {"deletePerSeconds", Tidy(config.CleanUp().deletePerSeconds)}}},
        {"figure", {{"cell", Vec3(cell.x, cell.y, cell.z)}, {"mass", Tidy(config.Figure().mass)}}},
        {"platform", std::move(composition.platform)},
        {"scenery", {{"scatter", config.SceneryCount()}, {"seed", levelNumber}}},
        {"buildUnits", std::move(composition.units)},
    };
    return level;
}

}  // namespace Game
