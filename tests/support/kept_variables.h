#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gw2::test {

// Environment variables that a test changes, put back as they were when it goes, so that a
// later test in the same process (a shuffled run) finds them as it would on its own.
class KeptVariables {
public:
    explicit KeptVariables(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            const char* value = std::getenv(name.c_str());
            values_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~KeptVariables() {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (values_[i]) {
                setenv(names_[i].c_str(), values_[i]->c_str(), 1);
            } else {
                unsetenv(names_[i].c_str());
            }
        }
    }
    KeptVariables(const KeptVariables&) = delete;
    KeptVariables& operator=(const KeptVariables&) = delete;

private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> values_;
};

} // namespace gw2::test
