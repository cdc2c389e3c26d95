#include "terminal.h"

#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace sv::platform {

namespace {

UINT consoleCodePage = 0; // the console's output code page before this program changed it

void restoreConsoleCodePage() {
    SetConsoleOutputCP(consoleCodePage);
}

} // namespace

// _isatty is also true for the NUL device and serial ports, which are character devices too.
bool isTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

// A console shows bytes in its output code page (850 or 1252 in Britain), so UTF-8 "£" would
// read "Â£". The change lasts for the console, hence the restore when the program ends.
void useUtf8Console() {
    consoleCodePage = GetConsoleOutputCP(); // 0 without a console: output goes elsewhere
    if (consoleCodePage == 0 || consoleCodePage == CP_UTF8) return;
    if (SetConsoleOutputCP(CP_UTF8)) std::atexit(restoreConsoleCodePage);
}

} // namespace sv::platform
