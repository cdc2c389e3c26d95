/*
 * Wraps the SQLite C interface in owning types: a Database holds the connection, a Statement one
 * compiled query, a Transaction the span between BEGIN and COMMIT or ROLLBACK. Each releases what
 * it holds in its destructor, so statements must be gone before their Database closes. A file that
 * cannot be opened comes back as a Failure, while later errors are thrown as DatabaseError.
 */
#include "sqlite_db.h"

#include <sqlite3.h>

#include <utility>

namespace sv::server {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    // The message belongs to the connection and the next call on it may replace it, so it is
    // copied into the exception at once.
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // The length is passed along, so the view need not end in a zero byte. A failed prepare leaves
    // statement_ null, so nothing leaks although the destructor does not run after a throw.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK)
        fail(db, "Cannot prepare " + std::string(sql));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, std::int64_t value) {
    // SQLite accepts bindings only before the first step or after a reset.
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail(db_, "Cannot bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may be a
    // temporary.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "Cannot bind");
    return *this;
}

Statement& Statement::bindBlob(int index, const std::vector<unsigned char>& bytes) {
    if (sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "Cannot bind");
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "Cannot bind");
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    fail(db_, "Query failed");
}

void Statement::run() {
    step();
    reset();
}

void Statement::reset() {
    // Resetting alone keeps the old bindings; clearing them makes a parameter that is not bound
    // again NULL instead of its previous value.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::text(int column) const {
    // The text is fetched before its size, because fetching may convert the value and the size
    // must count the converted form. SQL NULL reads as an empty string.
    const auto* p = sqlite3_column_text(statement_, column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
             : std::string();
}

std::vector<unsigned char> Statement::blob(int column) const {
    // The pointer lasts only until the statement moves on, hence the copy. NULL and a zero-length
    // blob both give a null pointer and read as empty.
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return p ? std::vector<unsigned char>(p, p + size) : std::vector<unsigned char>();
}

std::string Statement::blobText(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
             : std::string();
}

Result<Database> Database::open(const std::filesystem::path& path, bool create) {
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails: its message is copied
        // first, then it is closed.
        const std::string message =
            "Cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return Failure{message};
    }
    sqlite3_busy_timeout(db, 5000);
    Database database(db);
    database.execute("PRAGMA foreign_keys = ON");
    return database;
}

Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::execute(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

Transaction::Transaction(Database& db) : db_(db) {
    // IMMEDIATE takes the write lock now, so a competing writer is met here and not halfway
    // through the changes.
    db_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!done_) {
        // The destructor may run while another exception unwinds; a second one escaping would end
        // the program.
        try {
            db_.execute("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    db_.execute("COMMIT");
    // Set only after COMMIT succeeds, so a commit that throws is still rolled back.
    done_ = true;
}

} // namespace sv::server
