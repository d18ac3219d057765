/*
 * Holds one message with its end time; both calls must take their time from the same clock.
 */
#include "shell/notices.h"

#include <utility>

namespace keld {

void Notices::show(std::string text, std::uint64_t now_ns) {
    text_ = std::move(text);
    until_ns_ = now_ns + kShownNs;
}

const std::string& Notices::current(std::uint64_t now_ns) const {
    static const std::string kNone;
    return now_ns < until_ns_ ? text_ : kNone;
}

} // namespace keld
