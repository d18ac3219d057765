#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/keld_tool/commands.h"

namespace gw2::test {

// One keld-tool command line run in-process, with what it printed.
struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

inline ToolRun keld_tool(const std::vector<std::string>& argv) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = keld::tool::run_keld_tool(argv, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace gw2::test
