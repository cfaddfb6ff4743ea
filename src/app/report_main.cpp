// morivane-report: the book and its reports on the command line.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_options.h"
#include "app/commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // The process ends with its command: the books it read go with it, not
    // freed one string at a time.
    morivane::cli::leaveBooksToTheSystem();
    const std::vector<std::string> args(argv, argv + argc);
    const int status = morivane::cli::runReportTool(args, {std::cin, std::cout, std::cerr});
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(std::cout || status != morivane::cli::kOk ? status : morivane::cli::kFailed);
}
