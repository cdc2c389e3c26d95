#include "terminal.h"

#include <io.h>

namespace sv::platform {

// _isatty is also true for the NUL device and serial ports, which are character devices too.
bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

} // namespace sv::platform
