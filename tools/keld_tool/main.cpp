/*
 * Drops the program name and returns run_keld_tool's status for the remaining arguments.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/keld_tool/commands.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return keld::tool::run_keld_tool(args, std::cout, std::cerr);
}
