#pragma once

#include <functional>
#include <string>

#include "assets/extract.h"
#include "launcher/folders.h"

namespace keld::launcher {

// One extraction at a time. Its failure box has no owner, so the box's message loop
// hands clicks on to the launcher's window; while an extraction or its box is up, the
// window asks busy() and ignores its push buttons, so that nothing starts inside the box
// (a click on a check box still saves the setting it flipped).
class Extraction {
public:
    using ShowFailure = std::function<void(const std::string& text)>;

    // Extracts with each progress text reported; on failure shows the box's text with
    // show_failure. True when the assets were extracted; false without extracting when
    // an extraction is already up.
    bool run(const LauncherFolders& folders, const gw2::ProgressFn& progress, const ShowFailure& show_failure);
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
};

} // namespace keld::launcher
