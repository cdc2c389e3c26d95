#pragma once

#include <cstdio>

namespace sv::platform {

// True when the stream is an interactive terminal or console rather than a file or a pipe.
bool isTerminal(std::FILE* stream);

} // namespace sv::platform
