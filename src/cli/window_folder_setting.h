#pragma once

#include <filesystem>
#include <optional>

namespace sv::cli {

// The Stockvane folder the window last started on, as kept in its settings; nothing when the
// window has not kept one, or in a build without Qt, which cannot read the window's settings.
std::optional<std::filesystem::path> windowLastFolder();

} // namespace sv::cli
