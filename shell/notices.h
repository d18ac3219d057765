#pragma once

#include <cstdint>
#include <string>

namespace keld {

// A short line over the picture telling what a hotkey or a menu item did; a newer one
// takes the place of the one shown.
class Notices {
public:
    static constexpr std::uint64_t kShownNs = 2'000'000'000; // two seconds

    void show(std::string text, std::uint64_t now_ns);
    // The line to show at that time; empty once it has been shown its time.
    const std::string& current(std::uint64_t now_ns) const;

private:
    std::string text_;
    std::uint64_t until_ns_ = 0;
};

} // namespace keld
