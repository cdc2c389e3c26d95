#pragma once

namespace sv {

// Makes the window's font the application's: a small sans font fixed in pixels, as the
// window's design sizes expect, so it does not grow with the desktop's text size.
void useWindowFont();

} // namespace sv
