#pragma once

// Windows only: the errno value that stands for a Win32 error code, so that callers see the
// same numbers on every system.
namespace sv::platform {

int errnoOf(unsigned long windowsError);
// The errno value of GetLastError().
int lastWindowsError();

} // namespace sv::platform
