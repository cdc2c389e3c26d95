#pragma once

#include "support/temp_folder.h"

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

// Runs the tool in the folder with the arguments (shell words). Its home and settings
// folders are inside the folder and $STOCKVANE_HOME is unset, so that neither the user's
// files nor the window's last folder are seen; `environment` adds "NAME=value" words.
inline CliResult runCli(const TempFolder& folder, const std::string& arguments,
                        const std::string& environment = "") {
    const std::string at = "'" + folder.path().string() + "'";
    const std::string command = "cd " + at + " && env -u STOCKVANE_HOME HOME=" + at +
                                "/home XDG_CONFIG_HOME=" + at + "/config " + environment +
                                " " SV_BIN_DIR "/stockvane-cli " + arguments +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(folder / "out.txt"),
            readText(folder / "err.txt")};
}

// Runs the tool as runCli does, but allowed to write no byte to any file, as on a full disk:
// the first write kills it (SIGXFSZ). Its output is thrown away. Returns its exit status, or
// -1 when it was killed.
inline int runCliWithoutRoomToWrite(const TempFolder& folder, const std::string& arguments) {
    const std::string at = "'" + folder.path().string() + "'";
    const std::string command = "cd " + at + " && ulimit -f 0 && env -u STOCKVANE_HOME HOME=" + at +
                                "/home XDG_CONFIG_HOME=" + at +
                                "/config " SV_BIN_DIR "/stockvane-cli " + arguments +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace sv::testing
