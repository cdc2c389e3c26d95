/*
 * Answers that no last-used folder is known, without reading any settings.
 */
#include "window_folder_setting.h"

namespace sv::cli {

std::optional<std::filesystem::path> windowLastFolder() {
    return std::nullopt;
}

} // namespace sv::cli
