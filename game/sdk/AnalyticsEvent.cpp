/*
 * Turns analytics records into text, the call's name first and then the one field that matters for
 * that call.
 */
#include "game/sdk/AnalyticsEvent.h"

namespace Game {

std::string_view ToString(AnalyticsCall call) {
    switch (call) {
        case AnalyticsCall::ProgressionStart:
            return "ProgressionStart";
        case AnalyticsCall::ProgressionComplete:
            return "ProgressionComplete";
        case AnalyticsCall::ProgressionFailed:
            return "ProgressionFailed";
        case AnalyticsCall::CustomEvent:
            return "CustomEvent";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

std::ostream& operator<<(std::ostream& out, const AnalyticsEvent& event) {
    out << ToString(event.call);
    // For example CustomEvent("Buy"), but ProgressionStart(level 3).
    if (event.call == AnalyticsCall::CustomEvent)
        return out << "(\"" << event.name << "\")";
    return out << "(level " << event.level << ")";
}

}  // namespace Game
