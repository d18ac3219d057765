#include "shell/settings.h"

namespace keld {

// The file format is not read or written yet: a run starts from the defaults and the
// command line, and keeps its changes to itself.
void load_settings(const std::filesystem::path&, Settings&) {}

void save_settings(const std::filesystem::path&, const Settings&) {}

void apply_command_line(const std::vector<std::string>& args, Settings& settings,
                        std::string& data_folder_override) {
    for (const std::string& arg : args) {
        if (arg == "--window") {
            settings.fullscreen = false;
        } else if (arg == "--fullscreen") {
            settings.fullscreen = true;
        } else if (arg == "--square-pixels") {
            settings.square_pixels = true;
        } else {
            data_folder_override = arg;
        }
    }
}

} // namespace keld
