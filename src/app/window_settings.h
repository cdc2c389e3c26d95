#pragma once

#include "settings/settings_codec.h"

#include <QSettings>

#include <optional>

namespace sv {

// The three values that are applied together or not at all.
struct MainSettings {
    DefaultsSetting defaults;
    FlagsSetting flags;
    WindowSizeSetting size;
};

// What the settings store holds: the main values only when all three are present and
// numbers; the optional colours value only beside them.
struct StoredSettings {
    std::optional<MainSettings> main;
    std::optional<ColoursSetting> colours;
};

// Returns the settings of QSettings("Brackenly", "Stockvane"), or of the given store in tests.
StoredSettings readStoredSettings(QSettings& settings);

// Writes all four values as unsigned 32-bit numbers.
void writeStoredSettings(QSettings& settings, const MainSettings& main,
                         const ColoursSetting& colours);

} // namespace sv
