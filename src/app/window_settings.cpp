/*
 * Loads and saves the main window's settings as unsigned 32-bit numbers in a QSettings store, with
 * the codec's functions converting between numbers and structures. Reading goes through readValue,
 * which turns anything absent or unusable into an empty optional, so the caller has only presence
 * to test. Writing goes through writeValue under the same keys and ends with a flush.
 */
#include "window_settings.h"

namespace sv {

namespace {

std::optional<std::uint32_t> readValue(QSettings& settings, std::string_view key) {
    const QVariant value =
        settings.value(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok);
    // A number too large for 32 bits is refused rather than cut: 4294967296 would otherwise come
    // back as 0.
    if (!ok || number > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

void writeValue(QSettings& settings, std::string_view key, std::uint32_t value) {
    settings.setValue(QString::fromLatin1(key.data(), static_cast<int>(key.size())), value);
}

} // namespace

StoredSettings readStoredSettings(QSettings& settings) {
    StoredSettings stored;
    // All three are read before any is used: one missing or damaged value discards them all.
    const auto defaults = readValue(settings, DefaultsSetting::key);
    const auto flags = readValue(settings, FlagsSetting::key);
    const auto size = readValue(settings, WindowSizeSetting::key);
    if (defaults && flags && size)
        stored.main =
            MainSettings{decodeDefaults(*defaults), decodeFlags(*flags), decodeWindowSize(*size)};
    // The optional colours value counts only beside all three: all or none.
    if (!stored.main) return stored;
    if (const auto colours = readValue(settings, ColoursSetting::key))
        stored.colours = decodeColours(*colours);
    return stored;
}

void writeStoredSettings(QSettings& settings, const MainSettings& main,
                         const ColoursSetting& colours) {
    writeValue(settings, DefaultsSetting::key, encodeDefaults(main.defaults));
    writeValue(settings, WindowSizeSetting::key, encodeWindowSize(main.size));
    writeValue(settings, FlagsSetting::key, encodeFlags(main.flags));
    writeValue(settings, ColoursSetting::key, encodeColours(colours));
    // QSettings may keep changes in memory for a while; this writes them out before returning.
    settings.sync();
}

} // namespace sv
