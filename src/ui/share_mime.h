#pragma once

namespace sv {

// MIME type of a share name (its NameWidth slot) dragged from a share list toward the
// portfolio grid.
inline constexpr const char* ShareNameMimeType = "application/x-stockvane-share";

} // namespace sv
