#pragma once
// Where Bullet's own step spends its time: Bullet marks the phases of a step (broadphase, narrow
// phase, islands, solver...) as named zones and lets a program hook their entry and exit. While a
// ZoneProfile is recording, every zone's thread CPU time is summed under its path
// ("internalSingleStepSimulation/performDiscreteCollisionDetection/..."), and Print() lists the
// paths with their milliseconds per frame.
//
// One profile records at a time (the hooks are Bullet's globals); recording costs two clock
// reads a zone, about thirty zones a step.

#include <LinearMath/btQuickprof.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchStats.h"

namespace Bench {

class ZoneProfile {
public:
    ZoneProfile() = default;
    ZoneProfile(const ZoneProfile&) = delete;
    ZoneProfile& operator=(const ZoneProfile&) = delete;
    ~ZoneProfile() { Stop(); }

    void Start() {
        if (Active() == this)
            return;
        Active() = this;
        _enter = btGetCurrentEnterProfileZoneFunc();
        _leave = btGetCurrentLeaveProfileZoneFunc();
        btSetCustomEnterProfileZoneFunc(&Enter);
        btSetCustomLeaveProfileZoneFunc(&Leave);
    }
    void Stop() {
        if (Active() != this)
            return;
        // Bullet calls its hooks unconditionally: its own ones go back.
        btSetCustomEnterProfileZoneFunc(_enter);
        btSetCustomLeaveProfileZoneFunc(_leave);
        Active() = nullptr;
        _open.clear();
    }

    // Each path's milliseconds per frame over `frames`, indented by depth, down to `depth` levels
    // below stepSimulation, and the share of the step each takes.
    void Print(int frames, int depth = 3) const {
        double step = 0.0;
        for (const auto& [path, ms] : _ms)
            if (path.find('/') == std::string::npos)
                step += ms;
        fmt::print("Bullet's step by zone, CPU ms a frame (share of the step):\n");
        for (const auto& [path, ms] : _ms) {
            const int level = static_cast<int>(std::count(path.begin(), path.end(), '/'));
            if (level > depth)
                continue;
            const std::string name = path.substr(path.rfind('/') + 1);
            fmt::print("  {:>{}}{:<{}} {:8.3f}  ({:4.1f} %)\n", "", 2 * level, name, 52 - 2 * level,
                       ms / frames, step > 0.0 ? 100.0 * ms / step : 0.0);
        }
    }

private:
    static ZoneProfile*& Active() {
        static ZoneProfile* active = nullptr;
        return active;
    }
    static void Enter(const char* name) {
        ZoneProfile* self = Active();
        if (self == nullptr)
            return;
        std::string path =
            self->_open.empty() ? std::string(name) : self->_open.back().first + "/" + name;
        self->_open.emplace_back(std::move(path), CpuMilliseconds());
    }
    static void Leave() {
        ZoneProfile* self = Active();
        if (self == nullptr || self->_open.empty())
            return;
        auto [path, from] = std::move(self->_open.back());
        self->_open.pop_back();
        self->_ms[path] += CpuMilliseconds() - from;
    }

    btEnterProfileZoneFunc* _enter = nullptr;
    btLeaveProfileZoneFunc* _leave = nullptr;
    std::vector<std::pair<std::string, double>> _open;
    std::map<std::string, double> _ms;
};

}  // namespace Bench
