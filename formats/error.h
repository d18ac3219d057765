#pragma once

#include <stdexcept>
#include <string>

namespace gw2 {

// Every data-format failure. Callers catch std::exception and show what().
class Error : public std::runtime_error {
public:
    explicit Error(const char* message) : std::runtime_error(message) {}
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace gw2
