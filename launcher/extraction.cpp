/*
 * Runs an extraction unless one is already up, and turns its optional failure text into a callback
 * and a plain result.
 */
#include "launcher/extraction.h"

#include "launcher/status.h"

namespace keld::launcher {

namespace {

// Clears the flag however the run ends.
class Busy {
public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& flag_;
};

} // namespace

bool Extraction::run(const LauncherFolders& folders, const gw2::ProgressFn& progress, const ShowFailure& show_failure) {
    if (busy_) return false;
    // Destroyed only after show_failure has returned, so a call made from inside the box gets
    // false.
    const Busy busy(busy_);
    const auto failure = extract_with_progress(folders, progress);
    if (!failure) return true;
    show_failure(*failure);
    return false;
}

} // namespace keld::launcher
