// One run of the command line in this process, with its input and what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"

namespace morivane::test {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// args without the program's name; input is what standard input holds.
inline ToolRun runTool(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "morivane-report");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::runReportTool(args, {in, out, err});
    return {status, out.str(), err.str()};
}

}  // namespace morivane::test
