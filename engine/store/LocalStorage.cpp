#include "engine/store/LocalStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace Engine::LocalStorage {

namespace {

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
// A copy of the item's text (free it), or null when there is none.
EM_JS(char*, JsRead, (const char* item), {
    try {
        const text = localStorage.getItem(UTF8ToString(item));
        if (text === null)
            return 0;
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    } catch (e) {
        return 0;
    }
});

// 1 when written; otherwise writes the browser's reason into `reason`.
EM_JS(int, JsWrite, (const char* item, const char* text, char* reason, int capacity), {
    try {
        localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 1;
    } catch (e) {
        stringToUTF8(String(e && e.message || e), reason, capacity);
        return 0;
    }
});
// clang-format on

}  // namespace

std::optional<std::string> Read(const std::string& item) {
    char* text = JsRead(item.c_str());
    if (text == nullptr)
        return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

std::string Write(const std::string& item, const std::string& text) {
    char reason[256] = {};
    if (JsWrite(item.c_str(), text.c_str(), reason, sizeof(reason)) == 1)
        return {};
    return reason[0] != '\0' ? reason : "the browser refused the write";
}

}  // namespace Engine::LocalStorage
