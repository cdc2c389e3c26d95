/*
 * Asks isatty about the stream's descriptor; the console setup does nothing.
 */
#include "terminal.h"

#include <unistd.h>

namespace sv::platform {

bool isTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) != 0;
}

void useUtf8Console() {}

} // namespace sv::platform
