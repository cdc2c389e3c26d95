// stockvane-priceserver: keeps a market in SQLite and answers the client's price requests.
#include "cli_commands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return sv::server::runCommand(args, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "stockvane-priceserver: " << error.what() << "\n";
        return 1;
    }
}
