#include "shell/data_preparation.h"

namespace keld {

// Nothing is loaded yet: the program runs on an empty data set, which is all the
// placeholder game needs.
bool prepare_data(const DataFolders&, gw2::GameData&, std::string& control_panel_path,
                  const ShowError&) {
    control_panel_path.clear();
    return true;
}

} // namespace keld
