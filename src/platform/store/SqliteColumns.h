#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3_stmt;

namespace pb {

// A prepared statement that is finalised when it goes out of scope, so an early return
// never leaks one.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
};

// Reading the columns of a file the game did not necessarily write itself: a
// value is taken only in the type asked for, or when it converts to it exactly
// (the text "222" is the integer 222; the blob, NULL or 2^40 asked for as an
// int are not). Nothing here trusts a column to be there or to be text.

// TEXT as it is (any bytes), INTEGER and REAL in SQLite's own text form.
std::optional<std::string> textColumn(sqlite3_stmt* st, int col);
// INTEGER; a REAL with no fraction inside the range; decimal TEXT.
std::optional<int64_t> int64Column(sqlite3_stmt* st, int col);
// A finite REAL; an INTEGER a double holds exactly; TEXT that is a finite number.
std::optional<double> realColumn(sqlite3_stmt* st, int col);

}  // namespace pb
