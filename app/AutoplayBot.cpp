// The autoplay bot. Contents: reading numbers off the screen; Poll and the planned finger;
// the merge phase; the throw phase and aiming; the end screens and the level's record.
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"

namespace App {

namespace {

// Frames the bot gives the game to answer a tap or a drag before it looks again.
constexpr int kSettleFrames = 20;
// After a throw: the flight, the hit and the camera's way back.
constexpr int kAfterThrowFrames = 150;
// A press is let go only after the rubber has stretched (0.35 s) and then some.
constexpr int kShortestAim = 30;
// Aiming gives up on steering after this long and lets go as it is.
constexpr int kLongestAim = 240;
// Nothing changing for this long (a minute at 60 frames a second) is a game the bot cannot play.
constexpr int kStuckFrames = 3600;
// Tries of one level before the bot says it cannot win it.
constexpr int kMostAttempts = 25;

// The first whole number in a text ("level 12" is 12, "+240" is 240), or -1.
int NumberIn(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9'))
        ++i;
    if (i == text.size())
        return -1;
    long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000000)
        value = value * 10 + (text[i++] - '0');
    return static_cast<int>(value);
}

int NumberOf(const SeenScreen& seen, std::string_view name, std::string_view screen = {}) {
    const SeenWidget* widget = seen.Find(name, screen);
    return widget != nullptr ? NumberIn(widget->text) : -1;
}

// "BabyMergeStickman" as "Baby".
std::string KindName(const std::string& kind) {
    const auto at = kind.find("MergeStickman");
    return at == std::string::npos ? kind : kind.substr(0, at);
}

bool Inside(const glm::vec4& rect, glm::vec2 point, float margin) {
    return point.x >= rect.x - margin && point.x <= rect.x + rect.z + margin &&
           point.y >= rect.y - margin && point.y <= rect.y + rect.w + margin;
}

}  // namespace

AutoplayBot::AutoplayBot(glm::ivec2 screen, int levels, std::uint32_t seed)
    : _screen(screen), _random(seed), _levelsWanted(levels) {
    // Seed 0 is the plain player the tests know: merges only for room, aims a third of the way up.
    if (seed != 0) {
        _mergeFrom = _random.Range(4, 8);
        _aimHeight = _random.Range(0.15f, 0.45f);
    }
}

void AutoplayBot::AddFrameCost(float milliseconds) {
    if (_inLevel)
        _record.frameMilliseconds.push_back(milliseconds);
}

void AutoplayBot::Fail(const std::string& why) {
    if (_gaveUp.empty())
        _gaveUp = why;
    if (_engine != nullptr)
        _engine->RequestQuit();
}

// ---- Poll and the planned finger ----------------------------------------------------------

void AutoplayBot::Poll(std::int64_t frame, std::vector<Engine::PointerEvent>& events) {
    if (_engine == nullptr || !_gaveUp.empty() || Done())
        return;
    if (_inLevel)
        ++_record.frames;
    while (!_planned.empty() && _planned.front().frame <= frame) {
        events.push_back(_planned.front().event);
        _planned.pop_front();
    }
    if (!_planned.empty())
        return;
    if (_doing == Doing::Waiting && frame < _waitUntil) {
        // While a throw flies, a glance now and then at the share the screen shows and at where
        // the stickman is going.
        if (_throwPending && frame % 5 == 0) {
            const SeenScreen glance = LookAtScreen(*_engine);
            if (glance.Shows("InGameScreen"))
                _lastPercent = DestructionShown(glance);
            WatchThrow(glance);
        }
        return;
    }
    const SeenScreen seen = LookAtScreen(*_engine);
    if (_doing == Doing::Aiming) {
        Aim(frame, seen);
        return;
    }
    _doing = Doing::Looking;
    Decide(frame, seen);
    if (frame - _lastProgress > kStuckFrames)
        Fail("nothing changed for a minute of play on the " + _lastScene);
}

void AutoplayBot::Tap(std::int64_t frame, const SeenWidget& widget) {
    const glm::vec2 at = widget.Centre();
    _planned.push_back({frame + 1, {Engine::PointerAction::Down, at, true}});
    _planned.push_back({frame + 3, {Engine::PointerAction::Up, at, true}});
    WaitFor(frame + 3, kSettleFrames);
}

void AutoplayBot::Drag(std::int64_t frame, glm::vec2 from, glm::vec2 to) {
    constexpr int kSteps = 24;
    _planned.push_back({frame + 1, {Engine::PointerAction::Down, from, true}});
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        _planned.push_back(
            {frame + 3 + i, {Engine::PointerAction::Move, glm::mix(from, to, t), true}});
    }
    _planned.push_back({frame + 8 + kSteps, {Engine::PointerAction::Up, to, true}});
    WaitFor(frame + 8 + kSteps, kSettleFrames + 10);
}

void AutoplayBot::WaitFor(std::int64_t frame, int frames) {
    _doing = Doing::Waiting;
    // A player does not act on the very frame: a moment more, drawn from the seed.
    _waitUntil = frame + frames + _random.Range(0, 6);
}

void AutoplayBot::Decide(std::int64_t frame, const SeenScreen& seen) {
    const std::string scene = seen.Shows("WinScreen")      ? "WinScreen"
                              : seen.Shows("LostScreen")   ? "LostScreen"
                              : seen.Shows("MenuScreen")   ? "MenuScreen"
                              : seen.Shows("InGameScreen") ? "InGameScreen"
                                                           : "";
    if (scene != _lastScene) {
        _lastScene = scene;
        _lastProgress = frame;
    }
    if (scene == "WinScreen")
        OnEnd(frame, seen, true);
    else if (scene == "LostScreen")
        OnEnd(frame, seen, false);
    else if (scene == "MenuScreen")
        OnMenu(frame, seen);
    else if (scene == "InGameScreen")
        OnThrowPhase(frame, seen);
    else
        WaitFor(frame, kSettleFrames);
}

void AutoplayBot::Report(int moneyNow) {
    if (!_won)
        return;
    _won->moneyAfter = moneyNow;
    if (_onLevel)
        _onLevel(*_won);
    _won.reset();
    if (Done())
        _engine->RequestQuit();
}

void AutoplayBot::NewLevel(int level, const SeenScreen& seen) {
    Report(std::max(NumberOf(seen, "MoneyCounter"), 0));
    if (Done())
        return;
    _record = LevelRecord();
    _record.level = level;
    _record.moneyBefore = std::max(NumberOf(seen, "MoneyCounter"), 0);
    _inLevel = true;
    _aimLower = 0.0f;
    _aimStep = 0.0f;
    _lastCorrection = 0;
    _mergeTries = 0;
    _boardStickmen = -1;
}

// ---- the merge phase --------------------------------------------------------------------

void AutoplayBot::OnMenu(std::int64_t frame, const SeenScreen& seen) {
    const int level = NumberOf(seen, "LevelCounter", "MenuScreen");
    if (!_inLevel || level != _record.level)
        NewLevel(level, seen);
    if (Done())
        return;
    _attemptOpen = false;
    const int money = NumberOf(seen, "MoneyCounter", "MenuScreen");
    const int price = NumberOf(seen, "CostCounter", "MenuScreen");
    int free = 0, standing = 0;
    for (const SeenPlate& plate : seen.plates) {
        free += plate.exists && plate.free ? 1 : 0;
        standing += plate.kind.empty() ? 0 : 1;
    }
    if (standing != _boardStickmen) {
        _boardStickmen = standing;
        _lastProgress = frame;
    }
    const SeenWidget* buy = seen.Find("BuyButton", "MenuScreen");
    const SeenWidget* play = seen.Find("PlayButton", "MenuScreen");
    if (buy != nullptr && buy->interactable && free > 0 && price >= 0 && money >= price) {
        Tap(frame, *buy);
        return;
    }
    // A pair the board marks, dragged together: to make room for a purchase, or because play is
    // off until it is done (the merge tutorial).
    const bool playOff = play == nullptr || !play->interactable;
    const bool wantRoom = free == 0 && price >= 0 && money >= price;
    const bool habit = standing >= _mergeFrom;
    if ((playOff || wantRoom || habit) && _mergeTries < 8) {
        std::map<std::string, std::vector<const SeenPlate*>> marked;
        for (const SeenPlate& plate : seen.plates)
            if (!plate.kind.empty() && plate.pairShown && plate.grip)
                marked[plate.kind].push_back(&plate);
        for (const auto& [kind, plates] : marked)
            if (plates.size() >= 2) {
                ++_mergeTries;
                Drag(frame, *plates[1]->grip, *plates[0]->grip);
                return;
            }
    }
    if (!playOff) {
        _record.kinds.clear();
        for (const SeenPlate& plate : seen.plates)
            if (!plate.kind.empty())
                ++_record.kinds[KindName(plate.kind)];
        _record.nextPrice = price;
        Tap(frame, *play);
        return;
    }
    WaitFor(frame, kSettleFrames);
}

// ---- the throw phase and aiming ---------------------------------------------------------

float AutoplayBot::DestructionShown(const SeenScreen& seen) const {
    // The in-game bar, filled as far as the structure is down.
    const SeenWidget* bar = seen.Find("ProgressFill", "InGameScreen");
    return bar != nullptr ? 100.0f * bar->fill : 0.0f;
}

std::optional<glm::vec2> AutoplayBot::TargetSpot(const SeenScreen& seen) const {
    if (seen.standingFigures.empty())
        return std::nullopt;
    // Groups of figures apart on the screen: sorted by x, a gap wider than this starts a group.
    std::vector<glm::vec3> figures = seen.standingFigures;
    std::sort(figures.begin(), figures.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    const float gap = 0.06f * static_cast<float>(std::max(seen.size.x, 1));
    std::size_t bestStart = 0, bestCount = 0;
    for (std::size_t start = 0; start < figures.size();) {
        std::size_t end = start + 1;
        while (end < figures.size() && figures[end].x - figures[end - 1].x <= gap)
            ++end;
        if (end - start > bestCount) {
            bestStart = start;
            bestCount = end - start;
        }
        start = end;
    }
    // Within the group, the densest column: a structure with an opening (an arch, a gate, a
    // hollow box) has nothing to hit at its middle.
    const float column = 0.035f * static_cast<float>(std::max(seen.size.x, 1));
    std::size_t columnStart = bestStart, columnCount = 0;
    float centre = 0.0f;
    for (std::size_t i = bestStart; i < bestStart + bestCount; ++i)
        centre += figures[i].x / static_cast<float>(bestCount);
    for (std::size_t start = bestStart, end = bestStart; start < bestStart + bestCount; ++start) {
        while (end < bestStart + bestCount && figures[end].x - figures[start].x <= column)
            ++end;
        // The most figures; of columns as full, the one nearest the group's middle.
        const auto middleOf = [&](std::size_t first, std::size_t count) {
            return 0.5f * (figures[first].x + figures[first + count - 1].x);
        };
        if (end - start > columnCount ||
            (end - start == columnCount &&
             std::abs(middleOf(start, end - start) - centre) <
                 std::abs(middleOf(columnStart, columnCount) - centre))) {
            columnStart = start;
            columnCount = end - start;
        }
    }
    float low = 1e9f, high = -1e9f, sumX = 0.0f;
    for (std::size_t i = bestStart; i < bestStart + bestCount; ++i) {
        low = std::min(low, figures[i].y);
        high = std::max(high, figures[i].y);
    }
    for (std::size_t i = columnStart; i < columnStart + columnCount; ++i)
        sumX += figures[i].x;
    float x = sumX / static_cast<float>(columnCount);
    // A middle nearly as full as the fullest column is where a hit takes the most with it.
    std::size_t middleCount = 0;
    for (std::size_t i = bestStart; i < bestStart + bestCount; ++i)
        middleCount += std::abs(figures[i].x - centre) <= 0.5f * column ? 1 : 0;
    if (4 * middleCount >= 3 * columnCount)
        x = centre;
    // Low on the group (a third of the way up for the plain player): a hit there takes the most
    // with it.
    return glm::vec2(x, low + _aimHeight * (high - low) - _aimLower);
}

glm::vec2 AutoplayBot::AimPress(const SeenScreen& seen) const {
    const glm::vec2 size(std::max(seen.size.x, 1), std::max(seen.size.y, 1));
    for (const glm::vec2 fraction : {glm::vec2(0.5f, 0.42f), glm::vec2(0.5f, 0.3f),
                                     glm::vec2(0.3f, 0.42f), glm::vec2(0.7f, 0.42f)}) {
        const glm::vec2 point = fraction * size;
        bool clear = true;
        for (const SeenWidget& widget : seen.widgets)
            if (widget.interactable && Inside(widget.rect, point, 20.0f))
                clear = false;
        if (clear)
            return point;
    }
    return glm::vec2(0.5f, 0.42f) * size;
}

void AutoplayBot::OnThrowPhase(std::int64_t frame, const SeenScreen& seen) {
    const int level = NumberOf(seen, "LevelCounter", "InGameScreen");
    if (!_inLevel || (level >= 0 && level != _record.level))
        NewLevel(level, seen);
    if (Done())
        return;
    if (!_attemptOpen) {
        _attemptOpen = true;
        ++_record.attempts;
        _record.throwsPerAttempt.push_back(0);
        _throwsThisAttempt = 0;
        _stickmenThisAttempt = -1;
        _throwPending = false;
        _lastProgress = frame;
    }
    const float percent = DestructionShown(seen);
    _lastPercent = percent;
    if (_throwPending) {
        const float gained = std::max(percent - _percentBeforeThrow, 0.0f);
        _record.destructionPerThrow.push_back(gained);
        if (gained < 0.5f)
            CorrectAim(seen, _seenBeyond ? 1 : -1);
        _throwPending = false;
        _lastProgress = frame;
    }
    const int left = NumberOf(seen, "StickmenCounter", "InGameScreen");
    if (_stickmenThisAttempt < 0 && left >= 0)
        _stickmenThisAttempt = left + 1;
    if (_stickmenThisAttempt >= 0 && _throwsThisAttempt >= _stickmenThisAttempt) {
        WaitFor(frame, kSettleFrames);  // the rig is empty: the end screen comes
        return;
    }
    const std::optional<glm::vec2> spot = TargetSpot(seen);
    if (!spot || seen.aimMarker) {
        WaitFor(frame, kSettleFrames);
        return;
    }
    // The camera may still be on its way to the aiming view: aim once the structure holds still
    // on the screen.
    const bool still = _lastSpot && glm::distance(*_lastSpot, *spot) < 2.0f;
    _lastSpot = spot;
    if (!still) {
        WaitFor(frame, 6);
        return;
    }
    _target = *spot;
    _finger = AimPress(seen);
    _planned.push_back({frame + 1, {Engine::PointerAction::Down, _finger, true}});
    _pressedAt = frame + 1;
    _steady = 0;
    _stalled = 0;
    _lastMarker.reset();
    _lastMove = glm::vec2(0.0f);
    _percentBeforeThrow = percent;
    _doing = Doing::Aiming;
}

void AutoplayBot::WatchThrow(const SeenScreen& seen) {
    if (seen.standingFigures.empty())
        return;
    float farthest = 0.0f;
    for (const glm::vec3& figure : seen.standingFigures)
        farthest = std::max(farthest, figure.z);
    for (const glm::vec3& stickman : seen.thrownStickmen)
        if (stickman.z > farthest + 1.0f)
            _seenBeyond = true;
}

void AutoplayBot::CorrectAim(const SeenScreen& seen, int direction) {
    if (_aimStep <= 0.0f)
        _aimStep = 0.06f * static_cast<float>(std::max(seen.size.y, 1));
    else if (_lastCorrection != 0 && direction != _lastCorrection)
        _aimStep *= 0.5f;
    _aimLower += static_cast<float>(direction) * _aimStep;
    _lastCorrection = direction;
}

void AutoplayBot::Aim(std::int64_t frame, const SeenScreen& seen) {
    const std::int64_t held = frame - _pressedAt;
    const auto moveFinger = [&](glm::vec2 by) {
        const glm::vec2 size(std::max(seen.size.x, 1), std::max(seen.size.y, 1));
        const glm::vec2 next = glm::clamp(_finger + by, glm::vec2(4.0f), size - 4.0f);
        _lastMove = next - _finger;
        _finger = next;
        if (glm::length(_lastMove) > 0.01f)
            _planned.push_back({frame, {Engine::PointerAction::Move, _finger, true}});
    };
    if (!seen.aimMarker) {
        // No preview after the rubber's stretch: nothing is loaded, the rig is empty.
        if (held > kShortestAim + 20) {
            _planned.push_back({frame, {Engine::PointerAction::Up, _finger, true}});
            _stickmenThisAttempt = _throwsThisAttempt;
            WaitFor(frame, kSettleFrames);
        }
        return;
    }
    // The preview grows with the rubber's stretch: the marker settles only once it is drawn at
    // full power.
    if (held < kShortestAim - 8)
        return;
    const glm::vec2 marker = *seen.aimMarker;
    // The spot is looked for afresh each frame, as the figures stand now.
    if (const std::optional<glm::vec2> spot = TargetSpot(seen))
        _target = *spot;
    const glm::vec2 error = _target - marker;
    // Across, anywhere on the group is fine; up and down the height of the hit matters.
    const glm::vec2 tolerance(0.03f * static_cast<float>(std::max(seen.size.x, 1)),
                              0.008f * static_cast<float>(std::max(seen.size.y, 1)));
    // How the marker answered the last move, axis by axis: a move that took the marker away
    // from the spot means the finger works the other way round on that axis; one that took it
    // nearer tells how far the marker goes for a finger's pixel.
    bool answered = false;
    if (_lastMarker) {
        const glm::vec2 moved = marker - *_lastMarker;
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(_lastMove[axis]) < 1.0f)
                continue;
            if (std::abs(moved[axis]) > 0.3f)
                answered = true;
            if (std::abs(moved[axis]) < 0.3f)
                continue;
            // Only answers the right way round teach the gain: the marker jumps where the path
            // starts or stops meeting the structure, and those jumps say nothing of the finger.
            const float ratio = moved[axis] / _lastMove[axis] * _sense[axis];
            if (ratio > 0.0f)
                _gain[axis] = std::clamp(0.5f * _gain[axis] + 0.5f * ratio, 0.05f, 20.0f);
        }
    }
    _lastMarker = marker;
    _stalled = answered || glm::length(_lastMove) < 1.0f ? 0 : _stalled + 1;
    _steady = std::abs(error.x) < tolerance.x && std::abs(error.y) < tolerance.y ? _steady + 1 : 0;
    // Let go on the spot, or once the rig turns no further (the marker no longer answers: a
    // limit of the rig), or when it has taken too long.
    if (held >= kShortestAim && (_steady >= 3 || _stalled >= 6 || held >= kLongestAim)) {
        _planned.push_back({frame, {Engine::PointerAction::Up, _finger, true}});
        ++_throwsThisAttempt;
        ++_record.throws;
        ++_record.throwsPerAttempt.back();
        _throwPending = true;
        _seenBeyond = false;
        _lastProgress = frame;
        WaitFor(frame, kAfterThrowFrames);
        return;
    }
    // Most of the way each frame, by what the marker answered so far.
    const float limit = 0.02f * static_cast<float>(std::max(seen.size.y, 1));
    glm::vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(error[axis]) > 0.5f * tolerance[axis])
            move[axis] =
                _sense[axis] *
                std::copysign(std::clamp(0.6f * std::abs(error[axis]) / _gain[axis], 1.0f, limit),
                              error[axis]);
    moveFinger(move);
}

// ---- the end screens --------------------------------------------------------------------

void AutoplayBot::OnEnd(std::int64_t frame, const SeenScreen& seen, bool won) {
    const char* button = won ? "ContinueButton" : "RestartButton";
    const SeenWidget* press = seen.Find(button);
    if (press == nullptr || !press->interactable) {
        WaitFor(frame, kSettleFrames);
        return;
    }
    if (_throwPending) {
        // The level ended while the throw's figures fell: a win takes the rest of the structure
        // down with it, so the throw's share is what the screen showed last, or all that was
        // left.
        _record.destructionPerThrow.push_back(
            (won ? 100.0f : std::max(_lastPercent, _percentBeforeThrow)) - _percentBeforeThrow);
        _throwPending = false;
    }
    _attemptOpen = false;
    _lastProgress = frame;
    if (won) {
        _record.reward = std::max(NumberOf(seen, "RewardCounter"), 0);
        ++_levelsWon;
        _won = _record;
        _inLevel = false;
    } else if (_record.attempts >= kMostAttempts) {
        Fail("level " + std::to_string(_record.level) + " lost " +
             std::to_string(_record.attempts) + " times");
        return;
    }
    Tap(frame, *press);
}

}  // namespace App
