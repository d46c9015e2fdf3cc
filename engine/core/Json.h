#pragma once
// Reading JSON content with the file and field at hand, so that every complaint about bad data
// names the file, the field (as a JSON pointer) and what was expected.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"

namespace Engine {

// Content files and input scripts are small; anything larger than this is not one (and a path
// such as /dev/zero must not be read until memory runs out).
inline constexpr std::size_t MaxContentFileBytes = std::size_t{16} << 20;

// The bytes of a content file: a regular file (symbolic links followed) of at most
// MaxContentFileBytes. Anything else is a ContentError naming the file and what it is.
std::string ReadContentFile(const std::filesystem::path& file);
// Parses a whole file read by ReadContentFile.
nlohmann::json ParseJsonFile(const std::filesystem::path& file);
// Parses text that came from `file` (for messages only). Besides a syntax error (named by line
// and column), a ContentError names the JSON pointer of a key given twice in one object, of a
// number too large for any type (1e999) and of nesting deeper than 64 arrays and objects.
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

// A document as a person writes it: objects one member a line, indented by two, and arrays of
// numbers, strings and booleans on one line (a position, a row of cells), in member order.
std::string PrettyJson(const nlohmann::ordered_json& document);

// A read-only view of one JSON value, remembering where it came from.
class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string file, std::string pointer = "");

    const std::string& File() const { return _file; }
    // The JSON pointer of this value ("" for the document root).
    const std::string& Pointer() const { return _pointer; }
    const nlohmann::json& Raw() const { return *_value; }

    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }
    bool IsNull() const { return _value->is_null(); }
    bool Has(std::string_view key) const;

    // A required member of an object.
    JsonReader operator[](std::string_view key) const;
    // A member that may be missing.
    std::optional<JsonReader> Optional(std::string_view key) const;
    // Array access; Size() requires an array.
    std::size_t Size() const;
    JsonReader At(std::size_t index) const;
    std::vector<JsonReader> Elements() const;
    // The member names of an object, in file order.
    std::vector<std::string> Keys() const;

    // Typed reads; each fails with a ContentError naming this value.
    int Int(int min = INT32_MIN, int max = INT32_MAX) const;
    float Float(float min = -3.402823466e+38f, float max = 3.402823466e+38f) const;
    bool Bool() const;
    std::string String() const;
    // An array of exactly 2 (3) numbers, each within [min, max].
    glm::vec2 Vector2(float min = -3.402823466e+38f, float max = 3.402823466e+38f) const;
    glm::vec3 Vector3(float min = -3.402823466e+38f, float max = 3.402823466e+38f) const;
    // One of `choices`, returned as its index.
    std::size_t Choice(const std::vector<std::string_view>& choices) const;

    // Reads with a default for a missing member.
    int IntOr(std::string_view key, int fallback, int min = INT32_MIN, int max = INT32_MAX) const;
    float FloatOr(std::string_view key, float fallback, float min = -3.402823466e+38f,
                  float max = 3.402823466e+38f) const;
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;

    [[noreturn]] void Fail(const std::string& expected) const;

private:
    std::string ChildPointer(std::string_view token) const;
    void Require(bool ok, const char* expected) const;

    const nlohmann::json* _value;
    std::string _file;
    std::string _pointer;
};

}  // namespace Engine
