#pragma once

#include "store/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace sv::testing {

// What a run of the command-line tool gave: its exit status and both output streams.
struct CliResult {
    int status = -1;
    std::string out, err;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool in the folder with the arguments (shell words).
inline CliResult runCli(const TempFolder& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.path().string() +
                                "' && " SV_BIN_DIR "/stockvane-cli " + arguments +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(folder / "out.txt"),
            readText(folder / "err.txt")};
}

} // namespace sv::testing
