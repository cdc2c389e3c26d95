#pragma once

#include <cstdio>

namespace sv::platform {

// True when the stream is an interactive terminal or console rather than a file or a pipe.
bool isTerminal(std::FILE* stream);

// Has the console show the UTF-8 text this program writes ("£", "½") while it runs, and
// gives the console its own code page back at exit. Files and pipes get the same bytes
// either way; POSIX terminals read the bytes as the locale says, so there it does nothing.
void useUtf8Console();

} // namespace sv::platform
