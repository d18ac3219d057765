#pragma once

#include <exception>
#include <string>

namespace gw2::test {

// The what() of the exception `action` throws, or "(no exception)".
template <typename Action>
std::string message_of(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no exception)";
}

} // namespace gw2::test
