#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/program.h"

// The game program's entry, called by the platform's process entry with the command
// line in UTF-8. Its result is the exit code.
extern "C" int SDL_main(int argc, char* argv[]) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const auto platform = keld::make_host_platform();
    return keld::run_program(*platform, args, keld::ProgramSteps{});
}
