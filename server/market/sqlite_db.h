#pragma once

#include "result/result.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sv::server {

// An SQLite failure inside a statement, with SQLite's own message. Thrown rather than
// returned: it means the database broke mid-transaction (a full disk, a lost lock), and a
// Transaction rolls back as the exception unwinds. A file the user names that cannot be
// opened is a Result of Database::open and MarketDb::open instead.
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A prepared statement; values are bound by 1-based position and read by 0-based column.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view text);
    Statement& bindBlob(int index, const std::vector<unsigned char>& bytes);
    Statement& bindBlob(int index, std::string_view bytes);

    // Advances to the next row; false when there are no more.
    bool step();
    // Runs a statement that returns no rows, then resets it for the next use.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::vector<unsigned char> blob(int column) const;
    std::string blobText(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// An open database connection.
class Database {
  public:
    // Opens the file; with create false a missing file is a failure rather than a new database.
    static Result<Database> open(const std::filesystem::path& path, bool create);
    ~Database();
    Database(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database& operator=(Database&&) = delete;

    void execute(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(db_, sql); }

  private:
    explicit Database(sqlite3* db) : db_(db) {}

    sqlite3* db_ = nullptr;
};

// Begins a transaction that is rolled back unless commit() is called.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

  private:
    Database& db_;
    bool done_ = false;
};

} // namespace sv::server
