#pragma once
// The two error paths of the engine.
//
// InvalidOperationError: a programmer error (a dead reference dereferenced, a view bound twice,
// a missing required reference). Its message says how to fix the call.
// ContentError: bad data (a configuration file, a level, a save, an input script). It names the
// file, the field as a JSON pointer and what was expected, so a designer can find it at once.

#include <stdexcept>
#include <string>

namespace Engine {

class InvalidOperationError : public std::logic_error {
public:
    InvalidOperationError() : std::logic_error("invalid operation") {}
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string pointer, std::string expected)
        : std::runtime_error(Compose(file, pointer, expected)),
          _file(std::move(file)),
          _pointer(std::move(pointer)),
          _expected(std::move(expected)) {}

    const std::string& File() const { return _file; }
    const std::string& Pointer() const { return _pointer; }
    const std::string& Expected() const { return _expected; }

private:
    // Without a file (a whole content folder is wrong) the message is `expected` alone.
    static std::string Compose(const std::string& file, const std::string& pointer,
                               const std::string& expected) {
        if (file.empty())
            return expected;
        return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + expected;
    }

    std::string _file;
    std::string _pointer;
    std::string _expected;
};

}  // namespace Engine
