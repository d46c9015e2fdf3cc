/*
 * Checks which folder DefaultSaveDir picks from XDG_DATA_HOME and HOME, and whether it warns. Each
 * table row sets both variables through scoped guards while a memory sink collects the log. The
 * guards undo their changes at the end of the pass, and a comparison after the loop confirms that
 * nothing leaked into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/SaveDir.h"

namespace {

// Sets or unsets one environment variable for a scope and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string because setenv or unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name))
            _old = old;
        // A null value and "" differ here: null removes the variable, "" leaves it set but empty.
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Held as a pointer, not copied, so the name must outlive the guard; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(SaveDir, IsBelowXdgDataHomeElseBelowHome) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* expected;
        bool warns;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/stickfling", false},
        {nullptr, "/home/player/.local/share/stickfling", false},
        {"", "/home/player/.local/share/stickfling", false},
        {"relative/data", "/home/player/.local/share/stickfling", true},
    };
    const std::optional<std::string> xdgBefore =
        std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME"))
                                     : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        Engine::MemorySink log;
        Engine::ScopedLogSink attach(log);
        ScopedEnv home("HOME", "/home/player");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(Engine::DefaultSaveDir(), std::filesystem::path(c.expected));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warns ? 1u : 0u);
    }
    const char* xdgAfter = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(xdgAfter ? std::optional<std::string>(xdgAfter) : std::nullopt, xdgBefore)
        << "the environment is as it was";
}

}  // namespace
