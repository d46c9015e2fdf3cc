/*
 * Turns JSON files into documents and typed values, and reports faults as a ContentError made of
 * the file, a JSON pointer and what was expected there. ReadContentFile checks and reads the
 * bytes, ParseJsonText feeds them to DocumentBuilder, and JsonReader then walks the finished
 * document, each child reader carrying a longer pointer. Readers only point into the document, so
 * it must outlive them and stay unchanged. PrettyJson goes the other way, from an ordered document
 * to indented text.
 */
#include "engine/core/Json.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace Engine {

namespace {
// The integer test comes before is_number, which is true for integers as well.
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
    // A single pass over the source, so the "~" of a fresh "~1" is not escaped again: "a/b~c"
    // gives "a~1b~0c".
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

// Builds the document from the parser's events, so that what plain parsing lets through or
// reports without a place is caught where it is: a key given twice in one object (the last one
// would silently win), a number too large for any type (1e999), nesting deeper than content
// ever needs (which would only exhaust the stack of code walking the document).
class DocumentBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a reference to the file name, which must outlive the builder.
    explicit DocumentBuilder(const std::string& file) : _file(file) {}

    // Moves the document out, so it is good for one call, after parsing has succeeded.
    nlohmann::json Take() { return std::move(_root); }
    // The first fault found, if any; parsing stops there.
    const std::optional<ContentError>& Error() const { return _error; }

    // Returning false from a handler stops the parser. Put never returns null, so these handlers
    // let it go on.
    bool null() override { return Put(nullptr) != nullptr; }
    bool boolean(bool value) override { return Put(value) != nullptr; }
    bool number_integer(number_integer_t value) override { return Put(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Put(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) override {
        return Put(value) != nullptr;
    }
    bool string(string_t& value) override { return Put(std::move(value)) != nullptr; }
    bool binary(binary_t&) override { return Fail(Pointer(), "JSON text, not binary data"); }

    bool start_object(std::size_t) override { return Open(nlohmann::json::object(), true); }
    bool key(string_t& key) override {
        // The top frame still holds the key of the previous member, so the pointer is built
        // without that frame and the new key is added by hand. In {"a":{"b":1,"b":2}} the second
        // "b" is reported at "/a/b".
        Frame& top = _stack.back();
        if (top.value->contains(key))
            return Fail(Pointer(_stack.size() - 1) + "/" + EscapeToken(key),
                        fmt::format("each key once in an object (\"{}\" is given twice)", key));
        top.key = key;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(nlohmann::json::array(), false); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        // An overflowing number arrives here rather than at number_float. It is the one parser
        // error reported with a pointer, since the value being read is known.
        if (error.id == 406)  // out_of_range: number overflow
            return Fail(Pointer(), fmt::format("a number in range, found {}", token));
        // nlohmann's message carries the line and column of the fault.
        const std::string what = error.what();
        // Cuts the library's bracketed prefix. That prefix spells "parse_error" with an
        // underscore, so the search with a space finds the readable part.
        const auto at = what.find("parse error");
        return Fail("", "valid JSON (" + what.substr(at == std::string::npos ? 0 : at) + ")");
    }

private:
    static constexpr std::size_t MaxDepth = 64;

    // One array or object that is still open. `value` points into the tree under `_root` and stays
    // valid because a parent array gains no further element until this child has closed.
    struct Frame {
        nlohmann::json* value;
        bool isObject;
        std::string key;        // of the member being read (objects)
        std::size_t index = 0;  // of the element being read (arrays)
    };

    // The JSON pointer of the value being read, or of the container `depth` frames down.
    std::string Pointer(std::size_t depth = SIZE_MAX) const {
        std::string pointer;
        // One token for each open container, outermost first. While 1e999 is read in
        // {"a":[5,{"b":1e999}]}, the frames hold key "a", index 1 and key "b", which gives
        // "/a/1/b".
        for (std::size_t i = 0; i < _stack.size() && i < depth; ++i)
            pointer += "/" + (_stack[i].isObject ? EscapeToken(_stack[i].key)
                                                 : std::to_string(_stack[i].index));
        return pointer;
    }

    // Adds a value where the parser is. An array's element count moves on once the element is
    // complete (for a container, when it closes), so Pointer() names it while it is being read.
    nlohmann::json* Put(nlohmann::json value) {
        if (_stack.empty()) {
            // With no container open, the value is the document itself.
            _root = std::move(value);
            return &_root;
        }
        Frame& top = _stack.back();
        // key() has already refused duplicates, so this adds a member and replaces none.
        if (top.isObject)
            return &((*top.value)[top.key] = std::move(value));
        // Asked before the move below, which leaves `value` empty.
        const bool container = value.is_structured();
        top.value->push_back(std::move(value));
        if (!container)
            ++top.index;
        return &top.value->back();
    }

    bool Open(nlohmann::json container, bool isObject) {
        // Checked before the container is added: 64 open levels are accepted and the 65th is
        // refused, with the pointer naming the place where it would have gone.
        if (_stack.size() >= MaxDepth)
            return Fail(Pointer(),
                        fmt::format("at most {} levels of nested arrays and objects", MaxDepth));
        nlohmann::json* value = Put(std::move(container));
        _stack.push_back({value, isObject, {}, 0});
        return true;
    }

    bool Close() {
        // The frame goes first, so that the back of the stack is the parent. If that is an array,
        // its element is now complete and the index moves on, which Put left undone for
        // containers.
        _stack.pop_back();
        if (!_stack.empty() && !_stack.back().isObject)
            ++_stack.back().index;
        return true;
    }

    bool Fail(std::string pointer, std::string expected) {
        // The first fault wins; a later one would only be a consequence of it. The false result is
        // what handlers return to stop the parser.
        if (!_error)
            _error.emplace(_file, std::move(pointer), std::move(expected));
        return false;
    }

    const std::string& _file;
    nlohmann::json _root;
    std::vector<Frame> _stack;
    std::optional<ContentError> _error;
};

// Words for the message of ReadContentFile. The status it passes follows symbolic links, so a link
// is described by its target.
std::string Describe(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::character:
            return "a character device";
        case std::filesystem::file_type::block:
            return "a block device";
        case std::filesystem::file_type::fifo:
            return "a pipe";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

namespace {
// Appends `value` to `out`, assuming the cursor already stands where the value begins, so only the
// inner and closing lines are indented. `indent` is the column of the line that holds the opening
// bracket. An array without nested containers stays on one line: {"a":[1,2]} puts "a": [1, 2] on a
// single line, two spaces in.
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
            // Dumping the key as a JSON string adds its quotes and escapes.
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
        // Also takes the empty array, which gives "[]"; an empty object falls to dump() below and
        // gives "{}".
        out += "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += (i > 0 ? ", " : "") + value[i].dump();
        out += "]";
    } else {
        out += value.dump();
    }
}
}  // namespace

// Members keep the order in which they were inserted, and the text ends with one newline.
std::string PrettyJson(const nlohmann::ordered_json& document) {
    std::string out;
    WritePretty(document, 0, out);
    return out + "\n";
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& file) {
    DocumentBuilder builder(file);
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    // The builder's fault is thrown first because it says where and why; the plain message below
    // covers a failure for which it recorded none.
    if (builder.Error())
        throw *builder.Error();
    if (!parsed)
        throw ContentError(file, "", "valid JSON");
    return builder.Take();
}

std::string ReadContentFile(const std::filesystem::path& file) {
    const auto limit = fmt::format("a regular file of at most {} MiB", MaxContentFileBytes >> 20);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Tested before `error`, which may be set for a missing file too and would give a vaguer
    // message.
    if (status.type() == std::filesystem::file_type::not_found)
        throw ContentError(file.string(), "", "a readable file (there is no such file)");
    if (error)
        throw ContentError(file.string(), "", "a readable file (" + error.message() + ")");
    // Refused before opening, since opening a pipe can block and a device may have no end.
    if (status.type() != std::filesystem::file_type::regular)
        throw ContentError(file.string(), "", limit + " (it is " + Describe(status.type()) + ")");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ContentError(file.string(), "",
                           std::string("a readable file (") + std::strerror(errno) + ")");
    // Read in pieces up to one byte past the limit: a file that grows while it is read (or lies
    // about its size) is still refused before memory runs out.
    std::string text;
    char buffer[64 * 1024];
    // The size is tested between pieces, so `text` passes the limit by at most one buffer. The
    // last read usually comes up short and sets the fail state, yet gcount still tells how many
    // bytes to keep.
    while (in && text.size() <= MaxContentFileBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > MaxContentFileBytes)
        throw ContentError(file.string(), "", limit + " (it is larger)");
    // Reaching the end of the file sets the eof and fail bits but not the bad bit, which marks a
    // real read error.
    if (in.bad())
        throw ContentError(file.string(), "", "a readable file (reading it failed)");
    return text;
}

nlohmann::json ParseJsonFile(const std::filesystem::path& file) {
    return ParseJsonText(ReadContentFile(file), file.string());
}

// Stores the address of `value`, not a copy. An empty pointer names the whole document.
JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string pointer)
    : _value(&value), _file(std::move(file)), _pointer(std::move(pointer)) {}

// Always throws. Callers such as Choice rely on it not coming back.
void JsonReader::Fail(const std::string& expected) const {
    throw ContentError(_file, _pointer, expected);
}

// Adds the kind of value found, as in "an array, found a string".
void JsonReader::Require(bool ok, const char* expected) const {
    if (!ok)
        Fail(fmt::format("{}, found {}", expected, TypeName(*_value)));
}

std::string JsonReader::ChildPointer(std::string_view token) const {
    return _pointer + "/" + EscapeToken(token);
}

// Does not throw: a value that is not an object simply has no keys. A member set to null counts as
// present.
bool JsonReader::Has(std::string_view key) const {
    return _value->is_object() && _value->contains(key);
}

// A missing field is reported at its own pointer, not at that of the object, so the message names
// the key to add.
JsonReader JsonReader::operator[](std::string_view key) const {
    Require(_value->is_object(), "an object");
    auto it = _value->find(key);
    if (it == _value->end())
        throw ContentError(_file, ChildPointer(key), "a value (the field is missing)");
    return JsonReader(*it, _file, ChildPointer(key));
}

// Only an absent key gives nullopt. An explicit null gives a reader, whose typed getters then
// refuse it.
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

// An index past the end is reported at the place of the missing element, such as "/items/3" for
// the fourth of three.
JsonReader JsonReader::At(std::size_t index) const {
    Require(_value->is_array(), "an array");
    if (index >= _value->size())
        throw ContentError(_file, ChildPointer(std::to_string(index)), "an array element");
    return JsonReader((*_value)[index], _file, ChildPointer(std::to_string(index)));
}

// Size() runs before the first pass, so a value that is not an array throws instead of giving an
// empty list.
std::vector<JsonReader> JsonReader::Elements() const {
    std::vector<JsonReader> elements;
    for (std::size_t i = 0; i < Size(); ++i)
        elements.push_back(At(i));
    return elements;
}

// nlohmann::json sorts its object keys, so they come in that order and not as written in the file.
std::vector<std::string> JsonReader::Keys() const {
    Require(_value->is_object(), "an object");
    std::vector<std::string> keys;
    for (auto it = _value->begin(); it != _value->end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Accepts a float with no fraction: 3.0 and 1e3 pass, 3.5 does not. Both bounds are inclusive.
int JsonReader::Int(int min, int max) const {
    bool integral = _value->is_number_integer();
    if (!integral && _value->is_number_float()) {
        // The finite test is needed because infinity equals its own floor.
        const double d = _value->get<double>();
        integral = std::isfinite(d) && std::floor(d) == d;
    }
    Require(integral, "an integer");
    // The range is checked as a double, before the cast: 5000000000 is refused here, where a
    // direct conversion to int would not hold it. Every int is exact as a double, so the bounds
    // lose nothing.
    const double v = _value->get<double>();
    if (v < min || v > max)
        Fail(fmt::format("an integer from {} to {}, found {}", min, max, v));
    return static_cast<int>(v);
}

float JsonReader::Float(float min, float max) const {
    Require(_value->is_number(), "a number");
    const double v = _value->get<double>();
    // NaN compares false with both bounds, so it needs the separate finite test. The check is done
    // before narrowing to float.
    if (!std::isfinite(v) || v < min || v > max)
        Fail(fmt::format("a number from {} to {}, found {}", min, max, v));
    return static_cast<float>(v);
}

glm::vec2 JsonReader::Vector2(float min, float max) const {
    Require(_value->is_array() && _value->size() == 2, "an array of 2 numbers");
    // Elements are read through At, so a bad second number is reported at its own pointer, ending
    // in "/1". The range applies to each component.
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

// Returns the index of the matching entry, so the order of `choices` must agree with what the
// caller does with the result. The match is exact, including case, and the first of two equal
// entries wins.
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

// The fallback stands in for an absent key only; a present value of the wrong type or out of range
// still throws. The fallback itself is not checked against the range.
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
