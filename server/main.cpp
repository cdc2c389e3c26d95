// stockvane-priceserver: keeps a market in SQLite and answers the client's price requests.
#include "cli_commands.h"
#include "cmdline/command_line.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return sv::cmdline::guardedMain("stockvane-priceserver", std::cout, std::cerr, [&] {
        return sv::server::runCommand(args, std::cout, std::cerr);
    });
}
