#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace keld::tool {

// Each command takes the arguments after its command word and returns the exit status.
// It throws UsageError for wrong usage; any other std::exception is a failure whose
// what() keld-tool prints alone on standard error.
using CommandArgs = std::vector<std::string>;

int run_huff(const CommandArgs& args, std::ostream& out);
int run_level(const CommandArgs& args, std::ostream& out);
int run_picture(const CommandArgs& args, std::ostream& out);
int run_tiles(const CommandArgs& args, std::ostream& out);
int run_unpack(const CommandArgs& args, std::ostream& out);
int run_exe(const CommandArgs& args, std::ostream& out);
int run_sprites(const CommandArgs& args, std::ostream& out);
int run_info(const CommandArgs& args, std::ostream& out);
int run_check_game(const CommandArgs& args, std::ostream& out);
int run_check_assets(const CommandArgs& args, std::ostream& out);
int run_extract(const CommandArgs& args, std::ostream& out);
int run_sample_data(const CommandArgs& args, std::ostream& out);
int run_play(const CommandArgs& args, std::ostream& out, std::ostream& err);

// Runs a whole keld-tool command line (argv[1] onwards) with the exit-status rules.
int run_keld_tool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

} // namespace keld::tool
