// morivane-report: the book and its reports on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv, argv + argc);
    return morivane::cli::runReportTool(args, {std::cin, std::cout, std::cerr});
}
