/*
 * Macros that generate event record classes with zero to three values, each value given as a type
 * followed by the name of its getter. The generated class is the key to its channel in
 * EventHolder, so each event needs its own class even when the values are alike.
 */
#pragma once
// The shape of an event record: a small immutable class whose read-only properties are set by
// its constructor, in the order the constructor takes them. Records are raised by value through
// EventHolder<T>::CallEvent and handed to listeners as const references.

#include <utility>

// With no values to carry, the type alone is the message. The expansion already ends in a
// semicolon, so uses are written without one.
#define STICKFLING_EVENT(Name) \
    class Name {               \
    public:                    \
        Name() = default;      \
    };

// The constructor is explicit so that a bare T1 doesn't silently turn into an event. The member is
// not const, because EventHolder moves the finished record into its channel by assignment.
#define STICKFLING_EVENT_1(Name, T1, Get1)           \
    class Name {                                     \
    public:                                          \
        explicit Name(T1 a1) : _a1(std::move(a1)) {} \
        const T1& Get1() const { return _a1; }       \
                                                     \
    private:                                         \
        T1 _a1;                                      \
    };

// STICKFLING_EVENT_2(OnSwitchCameraState, Engine::TypeId, GetCameraStateType, float, GetDelay)
// gives a constructor taking (TypeId, float) and two getters. A type with a bare comma, such as
// std::pair<int, float>, would split into two macro arguments and needs an alias.
#define STICKFLING_EVENT_2(Name, T1, Get1, T2, Get2)                   \
    class Name {                                                       \
    public:                                                            \
        Name(T1 a1, T2 a2) : _a1(std::move(a1)), _a2(std::move(a2)) {} \
        const T1& Get1() const { return _a1; }                         \
        const T2& Get2() const { return _a2; }                         \
                                                                       \
    private:                                                           \
        T1 _a1;                                                        \
        T2 _a2;                                                        \
    };

// The getters return references into the record, so a listener that needs a value after the record
// is gone must copy it.
#define STICKFLING_EVENT_3(Name, T1, Get1, T2, Get2, T3, Get3)                                    \
    class Name {                                                                                  \
    public:                                                                                       \
        Name(T1 a1, T2 a2, T3 a3) : _a1(std::move(a1)), _a2(std::move(a2)), _a3(std::move(a3)) {} \
        const T1& Get1() const { return _a1; }                                                    \
        const T2& Get2() const { return _a2; }                                                    \
        const T3& Get3() const { return _a3; }                                                    \
                                                                                                  \
    private:                                                                                      \
        T1 _a1;                                                                                   \
        T2 _a2;                                                                                   \
        T3 _a3;                                                                                   \
    };
