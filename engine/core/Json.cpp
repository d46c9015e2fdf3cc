#include "engine/core/Json.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {
std::string TypeName(const nlohmann::json& value) {
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a string";
    if (value.is_boolean())
        return "a boolean";
    if (value.is_array())
        return "an array";
    if (value.is_object())
        return "an object";
    return "null";
}

// JSON pointer escaping: "~" becomes "~0" and "/" becomes "~1".
std::string EscapeToken(std::string_view token) {
    std::string escaped;
    for (char c : token) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return escaped;
}
}  // namespace

namespace {
void WritePretty(const nlohmann::ordered_json& value, int indent, std::string& out) {
    const auto flat = [](const nlohmann::ordered_json& array) {
        for (const auto& element : array)
            if (element.is_object() || element.is_array())
                return false;
        return true;
    };
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++i) {
            out += pad + nlohmann::ordered_json(it.key()).dump() + ": ";
            WritePretty(it.value(), indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    } else if (value.is_array() && !value.empty() && !flat(value)) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += pad;
            WritePretty(value[i], indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    } else if (value.is_array()) {
        out += "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += (i > 0 ? ", " : "") + value[i].dump();
        out += "]";
    } else {
        out += value.dump();
    }
}
}  // namespace

std::string PrettyJson(const nlohmann::ordered_json& document) {
    std::string out;
    WritePretty(document, 0, out);
    return out + "\n";
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // nlohmann's message carries the line and column of the fault.
        std::string what = error.what();
        const auto at = what.find("parse error");
        throw ContentError(file, "",
                           "valid JSON (" + what.substr(at == std::string::npos ? 0 : at) + ")");
    }
}

nlohmann::json ParseJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ContentError(file.string(), "", "a readable file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), file.string());
}

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string pointer)
    : _value(&value), _file(std::move(file)), _pointer(std::move(pointer)) {}

void JsonReader::Fail(const std::string& expected) const {
    throw ContentError(_file, _pointer, expected);
}

void JsonReader::Require(bool ok, const char* expected) const {
    if (!ok)
        Fail(fmt::format("{}, found {}", expected, TypeName(*_value)));
}

std::string JsonReader::ChildPointer(std::string_view token) const {
    return _pointer + "/" + EscapeToken(token);
}

bool JsonReader::Has(std::string_view key) const {
    return _value->is_object() && _value->contains(key);
}

JsonReader JsonReader::operator[](std::string_view key) const {
    Require(_value->is_object(), "an object");
    auto it = _value->find(key);
    if (it == _value->end())
        throw ContentError(_file, ChildPointer(key), "a value (the field is missing)");
    return JsonReader(*it, _file, ChildPointer(key));
}

std::optional<JsonReader> JsonReader::Optional(std::string_view key) const {
    Require(_value->is_object(), "an object");
    auto it = _value->find(key);
    if (it == _value->end())
        return std::nullopt;
    return JsonReader(*it, _file, ChildPointer(key));
}

std::size_t JsonReader::Size() const {
    Require(_value->is_array(), "an array");
    return _value->size();
}

JsonReader JsonReader::At(std::size_t index) const {
    Require(_value->is_array(), "an array");
    if (index >= _value->size())
        throw ContentError(_file, ChildPointer(std::to_string(index)), "an array element");
    return JsonReader((*_value)[index], _file, ChildPointer(std::to_string(index)));
}

std::vector<JsonReader> JsonReader::Elements() const {
    std::vector<JsonReader> elements;
    for (std::size_t i = 0; i < Size(); ++i)
        elements.push_back(At(i));
    return elements;
}

std::vector<std::string> JsonReader::Keys() const {
    Require(_value->is_object(), "an object");
    std::vector<std::string> keys;
    for (auto it = _value->begin(); it != _value->end(); ++it)
        keys.push_back(it.key());
    return keys;
}

int JsonReader::Int(int min, int max) const {
    bool integral = _value->is_number_integer();
    if (!integral && _value->is_number_float()) {
        const double d = _value->get<double>();
        integral = std::isfinite(d) && std::floor(d) == d;
    }
    Require(integral, "an integer");
    const double v = _value->get<double>();
    if (v < min || v > max)
        Fail(fmt::format("an integer from {} to {}, found {}", min, max, v));
    return static_cast<int>(v);
}

float JsonReader::Float(float min, float max) const {
    Require(_value->is_number(), "a number");
    const double v = _value->get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        Fail(fmt::format("a number from {} to {}, found {}", min, max, v));
    return static_cast<float>(v);
}

glm::vec2 JsonReader::Vector2(float min, float max) const {
    Require(_value->is_array() && _value->size() == 2, "an array of 2 numbers");
    return {At(0).Float(min, max), At(1).Float(min, max)};
}

glm::vec3 JsonReader::Vector3(float min, float max) const {
    Require(_value->is_array() && _value->size() == 3, "an array of 3 numbers");
    return {At(0).Float(min, max), At(1).Float(min, max), At(2).Float(min, max)};
}

bool JsonReader::Bool() const {
    Require(_value->is_boolean(), "true or false");
    return _value->get<bool>();
}

std::string JsonReader::String() const {
    Require(_value->is_string(), "a string");
    return _value->get<std::string>();
}

std::size_t JsonReader::Choice(const std::vector<std::string_view>& choices) const {
    std::string list;
    for (std::string_view c : choices)
        list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
    if (!_value->is_string())
        Fail(fmt::format("one of {}, found {}", list, TypeName(*_value)));
    const std::string v = _value->get<std::string>();
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == v)
            return i;
    Fail(fmt::format("one of {}, found \"{}\"", list, v));
}

int JsonReader::IntOr(std::string_view key, int fallback, int min, int max) const {
    auto v = Optional(key);
    return v ? v->Int(min, max) : fallback;
}

float JsonReader::FloatOr(std::string_view key, float fallback, float min, float max) const {
    auto v = Optional(key);
    return v ? v->Float(min, max) : fallback;
}

bool JsonReader::BoolOr(std::string_view key, bool fallback) const {
    auto v = Optional(key);
    return v ? v->Bool() : fallback;
}

std::string JsonReader::StringOr(std::string_view key, std::string fallback) const {
    auto v = Optional(key);
    return v ? v->String() : fallback;
}

}  // namespace Engine
