/*
 * Reduces a database file to one number so that tests can tell whether its contents changed. It
 * opens the file read-only, collects the header marks, the schema and the table rows in one
 * string, and hashes that. If the open or a header query is refused, the string is replaced by the
 * raw bytes of the file.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace sv::server::testing {

// A hash of everything a database file holds: its header marks and every table's rows, in
// order; for a file SQLite cannot read, its bytes. Equal hashes: the file says the same.
inline std::size_t databaseDumpHash(const std::filesystem::path& path) {
    std::string dump;
    sqlite3* db = nullptr;
    const bool opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    // Appends the rows of one query to the dump; false means that the statement could not be
    // prepared.
    auto query = [&](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // SQLite gives a null pointer for NULL and for an empty blob, hence the fallback
                // to "". The size is asked for after the blob call, as that call may convert the
                // cell.
                const auto* bytes =
                    static_cast<const char*>(sqlite3_column_blob(statement, column));
                dump.append(bytes ? bytes : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
                // The separators keep neighbouring cells apart: "ab", "c" and "a", "bc" would
                // otherwise dump alike.
                dump += '\x1F';
            }
            dump += '\x1E';
        }
        sqlite3_finalize(statement);
        return true;
    };
    bool readable = opened && query("PRAGMA application_id") && query("PRAGMA user_version");
    std::vector<std::string> tables;
    if (readable) {
        // Sorting by name makes the order in which tables were created irrelevant.
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema ORDER BY name", -1, &statement,
                           nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            // SQLite stores no text for the indexes it makes itself, so this can be null.
            const auto* sql = sqlite3_column_text(statement, 1);
            dump += sql ? reinterpret_cast<const char*>(sql) : "";
        }
        sqlite3_finalize(statement);
        // The schema lists indexes too; selecting from one fails to prepare and adds nothing, so
        // the result is ignored.
        for (const std::string& table : tables)
            query("SELECT * FROM \"" + table + "\" ORDER BY 1, 2");
    }
    // A failed open can still leave a handle to release, so this runs in either case.
    sqlite3_close(db);
    if (!readable) {
        std::ifstream in(path, std::ios::binary);
        dump = "file:" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    // std::hash promises equal results only within one run of a program: compare these numbers
    // inside a test, never store them.
    return std::hash<std::string>()(dump);
}

} // namespace sv::server::testing
