/*
 * Reads one column of the current row as an optional value of the type the caller wants. Each
 * reader switches on the type SQLite reports before any fetch can convert the value. NULL and
 * blobs fall to the default case and give nullopt. Numbers held as text are parsed here, because
 * SQLite's own conversion would turn "12abc" into 12.
 */
#include "platform/store/SqliteColumns.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>

namespace pb {

Statement::~Statement() {
    // Finalizing null does nothing, so a failed prepare or an st already finalized and reset needs
    // no check.
    sqlite3_finalize(st);
}
namespace {

std::string_view rawText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    if (!t) return {};
    // Asked for after the text, so the length counts the UTF-8 bytes, embedded zeros included. The
    // view borrows SQLite's memory and must not outlive the row.
    return {reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, col))};
}

}  // namespace

std::optional<std::string> textColumn(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_TEXT:
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const unsigned char* t = sqlite3_column_text(st, col);
            if (!t) return std::nullopt;  // out of memory while converting
            return std::string(rawText(st, col));
        }
        default:
            return std::nullopt;
    }
}

std::optional<int64_t> int64Column(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(st, col);
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(st, col);
            // 2^63 itself is out of range; every double below it converts.
            if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 ||
                d >= 9223372036854775808.0)
                return std::nullopt;
            return static_cast<int64_t>(d);
        }
        case SQLITE_TEXT: {
            std::string_view t = rawText(st, col);
            int64_t v = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // The whole text must be used up: "12abc" stops early, " 12" and "+12" fail at once.
            if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
            return v;
        }
        default:
            return std::nullopt;
    }
}

std::optional<double> realColumn(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(st, col);
            if (!std::isfinite(d)) return std::nullopt;
            return d;
        }
        case SQLITE_INTEGER: {
            int64_t i = sqlite3_column_int64(st, col);
            constexpr int64_t kExact = int64_t{1} << 53;
            // Past 2^53 neighbours merge: 2^53 + 1 would become 2^53.
            if (i > kExact || i < -kExact) return std::nullopt;
            return static_cast<double>(i);
        }
        case SQLITE_TEXT: {
            std::string_view t = rawText(st, col);
            double d = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
            // The finite check is needed because from_chars accepts "inf" and "nan".
            if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(d))
                return std::nullopt;
            return d;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace pb
