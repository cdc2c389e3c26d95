#pragma once

// What every import reader must hold for any bytes: a refusal names the file, and what is
// taken is a share name an ingest would take with a close a price cell holds.
#include "intake/import_readers.h"
#include "intake/import_sources.h"
#include "store/constants.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

inline void checkImportReader(const std::uint8_t* data, std::size_t size,
                              sv::server::ImportFormat format) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int scale : {1, 100}) {
        const sv::Result<sv::server::FileCloses> read =
            sv::server::readImportFile(bytes, "f.csv", "f.csv", format, scale);
        if (!read) {
            if (!read.error().starts_with("f.csv")) std::abort();
            continue;
        }
        const sv::server::FileCloses& file = *read;
        for (const std::string& name : file.names)
            if (name.empty() || name.size() > static_cast<std::size_t>(sv::NameWidth) ||
                name.find_first_of("\",\r\n") != std::string::npos)
                std::abort();
        for (const sv::server::ImportClose& close : file.closes) {
            if (close.name < 0 || static_cast<std::size_t>(close.name) >= file.names.size())
                std::abort();
            if (close.quarters < 1 || close.quarters > 0xFFFF) std::abort();
            // Line 0: a Yahoo file, whose reader keeps no line numbers.
            if (close.line < 0 || static_cast<std::size_t>(close.line) > size) std::abort();
            if (close.day < 10957 || close.day > 47481) std::abort(); // 2000-01-01 .. 2099-12-31
        }
    }
}
