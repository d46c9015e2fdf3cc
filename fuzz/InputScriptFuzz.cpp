// Any bytes as an input script: parsed and read as a headless run reads its --input-script. A
// rejection is a ContentError (file, JSON pointer, what was expected); anything else escaping,
// a crash or a hang is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/core/Json.h"
#include "engine/input/ScriptedInputSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json document = Engine::ParseJsonText(text, "fuzz.json");
        Engine::ScriptedInputSource::Parse(document, "fuzz.json");
    } catch (const Engine::ContentError&) {
        // A clear rejection.
    }
    return 0;
}
