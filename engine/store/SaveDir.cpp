/*
 * Picks the default save folder from the environment, with the user database as the last resort
 * for the home folder, and throws when no source gives one.
 */
#include "engine/store/SaveDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"

namespace Engine {

namespace {
constexpr const char* GameFolder = "stickfling";

// Returning a std::string copies the text out of storage that getenv and getpwuid own and later
// calls may overwrite.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    // A service or a stripped environment may have no HOME; the user database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path DefaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        const std::filesystem::path dataHome(xdg);
        // A value of /data gives /data/stickfling; a relative one would change with the working
        // directory, so it falls through to the home folder.
        if (dataHome.is_absolute())
            return dataHome / GameFolder;
        Log::Warning("XDG_DATA_HOME is not an absolute path ({:?}); ignoring it", std::string(xdg));
    }
    const std::string home = HomeFolder();
    if (home.empty())
        throw StoreError({},
                         "no folder to save in: HOME and XDG_DATA_HOME are unset and the user "
                         "has no home folder; give the save folder explicitly");
    return std::filesystem::path(home) / ".local" / "share" / GameFolder;
}

}  // namespace Engine
