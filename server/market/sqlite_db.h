#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sv::server {

// An SQLite failure, with SQLite's own message.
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
    // Opens the file; with create false a missing file is an error rather than a new database.
    Database(const std::filesystem::path& path, bool create);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(db_, sql); }

  private:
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
