/*
 * Turns the text of a CSV level table into level records plus a list of errors, and keeps the
 * result per path for later callers. A request goes from the cache to the file reader and then to
 * a single-use parser, which takes the first meaningful line as the header and the later ones as
 * rows. The header has to come first, because it fixes which field each position in a row fills.
 * Errors carry line and row numbers beside their text, and the check whether a level may be played
 * works from those numbers.
 */
#include "levels/LevelTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"

namespace pb {
namespace {

using LevelInfo = LevelOrganizer::LevelInfo;

// What a cell means, for the switch in row(). All enemy columns share Kind; Column::kind tells
// them apart.
enum class Field {
    Level,
    CoinReward,
    Chest,
    Ordinary,
    FirstWave,
    MiddleWave,
    LastWave,
    StartSeconds,
    LastSeconds,
    Kind,
};

struct FixedColumn {
    std::string_view name;
    Field field;
};

// Every one of these is required.
constexpr FixedColumn kFixedColumns[] = {
    {"level", Field::Level},
    {"coinReward", Field::CoinReward},
    {"chestRewardAvailable", Field::Chest},
    {"requiredAmountOfEnemiesOrdinary", Field::Ordinary},
    {"enemiesInFirstWave", Field::FirstWave},
    {"enemiesInMiddleWave", Field::MiddleWave},
    {"enemiesInLastWave", Field::LastWave},
    {"startSecondsToSpawnOrdinary", Field::StartSeconds},
    {"lastSecondsToSpawnOrdinary", Field::LastSeconds},
};

// An accepted header cell. For Field::Kind, kind must be a valid enemy index, since row() uses it
// to index its chances array.
struct Column {
    std::string name;
    Field field;
    int kind = -1;  // for Field::Kind
};

// Dropping '\r' as well lets files with Windows line ends parse. The result is a view into the
// argument, so it lives no longer than that text.
std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Commas always separate; there is no quoting. Empty cells are kept, so "a,,b," gives four fields:
// "a", "", "b" and "".
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        // For the last field comma is npos, and npos - start is still larger than what remains, so
        // substr takes the rest of the line.
        out.push_back(trim(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::optional<int> toInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12a" and "3.5" are refused, as is a number too large for
    // int.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<float> toFloat(std::string_view s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Good for one run() only: the columns and errors build up in members, and the finished table is
// moved out at the end.
class Parser {
  public:
    explicit Parser(std::string_view source) : source_(source) {}

    LevelTable run(std::string_view text) {
        int lineNo = 0;
        bool haveHeader = false;
        size_t start = 0;
        // The <= gives text ending in a newline one last empty line, which is skipped below;
        // setting start to size + 1 is what ends the loop.
        while (start <= text.size()) {
            size_t nl = text.find('\n', start);
            std::string_view raw = text.substr(
                start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
            start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
            // Comments and blank lines count too, so reported numbers match what an editor shows.
            ++lineNo;
            std::string_view line = trim(raw);
            if (line.empty() || line.front() == '#') continue;
            if (!haveHeader) {
                header(line, lineNo);
                haveHeader = true;
            } else {
                row(line, lineNo);
            }
        }
        if (!haveHeader) {
            fileError("no header row");
        } else if (static_cast<int>(table_.levels.size()) != LevelTable::kCampaignLevels) {
            // A wrong row count is recorded against the whole file and the rows read so far stay
            // in the table.
            fileError(std::to_string(table_.levels.size()) + " level rows, the campaign has " +
                      std::to_string(LevelTable::kCampaignLevels));
        }
        // table_ is a member, so without std::move it would be copied.
        return std::move(table_);
    }

  private:
    void report(int line, int row, std::string_view column, std::string problem) {
        LevelTable::Error e;
        e.line = line;
        e.row = row;
        e.column = std::string(column);
        e.problem = std::move(problem);
        std::string place = source_;
        if (line > 0) {
            place += row > 0
                         ? ", row " + std::to_string(row) + " (line " + std::to_string(line) + ")"
                         : ", header (line " + std::to_string(line) + ")";
        }
        if (!column.empty()) place += ", column " + quoted(column);
        e.text = place + ": " + e.problem;
        table_.errors.push_back(std::move(e));
    }
    void fileError(std::string problem) { report(0, 0, {}, std::move(problem)); }

    // Adds exactly one entry to columns_ per header cell, an empty one for a refused name, so that
    // later cells still line up with their columns.
    void header(std::string_view line, int lineNo) {
        headerLine_ = lineNo;
        for (std::string_view name : splitFields(line)) {
            Column c{std::string(name), Field::Kind};
            bool known = false;
            for (const FixedColumn& f : kFixedColumns)
                if (f.name == name) {
                    c.field = f.field;
                    known = true;
                }
            if (!known) {
                c.kind = LevelInfo::kindNamed(name);
                known = c.kind >= 0;
            }
            if (!known) {
                report(lineNo, 0, name,
                       name.empty() ? "a column without a name" : "unknown column");
                columns_.push_back(std::nullopt);
                continue;
            }
            bool twice = false;
            // Only accepted columns are compared, so the first of two equal names keeps its place
            // and the second is ignored in the rows.
            for (const auto& other : columns_)
                if (other && other->name == name) twice = true;
            if (twice) {
                report(lineNo, 0, name, "named twice");
                columns_.push_back(std::nullopt);
                continue;
            }
            columns_.push_back(std::move(c));
        }
        // Looks at the fixed columns alone; an absent enemy column just leaves its chance at 0.
        for (const FixedColumn& f : kFixedColumns) {
            bool present = false;
            for (const auto& c : columns_)
                if (c && c->name == f.name) present = true;
            if (!present) report(lineNo, 0, f.name, "missing column");
        }
    }

    void row(std::string_view line, int lineNo) {
        // Counts the levels stored so far. As each call stores one level, even from a bad row, row
        // n always describes level n.
        const int rowNo = static_cast<int>(table_.levels.size()) + 1;
        std::vector<std::string_view> fields = splitFields(line);
        if (fields.size() != columns_.size())
            report(lineNo, rowNo, {},
                   std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                       ", the header (line " + std::to_string(headerLine_) + ") names " +
                       std::to_string(columns_.size()));

        LevelInfo level;
        std::array<int, LevelInfo::All> chances{};
        bool chancesReadable = true;
        // In a short row the cells that are missing keep their defaults, with the field count
        // error as their only report; surplus cells are ignored.
        const size_t n = std::min(fields.size(), columns_.size());
        for (size_t i = 0; i < n; ++i) {
            if (!columns_[i]) continue;
            const Column& c = *columns_[i];
            std::string_view v = fields[i];
            Place at{lineNo, rowNo, c.name};
            switch (c.field) {
                case Field::Level:
                    // The number is checked but not stored. If the row for level 3 is lost, the
                    // third row says 4 and is reported as "should be 3". An unreadable value has
                    // already been reported by wholeNumber().
                    if (auto x = wholeNumber(at, v); x && *x != rowNo)
                        report(lineNo, rowNo, c.name,
                               quoted(v) + " should be " + std::to_string(rowNo) +
                                   ": the rows are the levels in order");
                    break;
                case Field::CoinReward:
                    level.coinReward = atLeast(at, v, 0, "must not be negative");
                    break;
                case Field::Chest:
                    // Compared as text, so "01" or "true" is refused and the flag stays false.
                    if (v == "1")
                        level.chestRewardAvailable = true;
                    else if (v != "0")
                        report(lineNo, rowNo, c.name, quoted(v) + " is not 0 or 1");
                    break;
                case Field::Ordinary:
                    level.requiredAmountOfEnemiesOrdinary =
                        atLeast(at, v, 1, "a level needs at least one ordinary enemy");
                    break;
                case Field::FirstWave:
                    level.enemiesInFirstWave = atLeast(at, v, 0, "must not be negative");
                    break;
                case Field::MiddleWave:
                    level.enemiesInMiddleWave = atLeast(at, v, 0, "must not be negative");
                    break;
                case Field::LastWave:
                    // The level is won only after its last wave.
                    level.enemiesInLastWave = atLeast(at, v, 1, "every level needs a last wave");
                    break;
                case Field::StartSeconds:
                    level.startSecondsToSpawnOrdinary = seconds(at, v);
                    break;
                case Field::LastSeconds:
                    level.lastSecondsToSpawnOrdinary = seconds(at, v);
                    break;
                case Field::Kind: {
                    if (v.empty()) break;  // not in this level's mix
                    std::optional<int> x = toInt(v);
                    if (!x || *x < 0 || *x > 100) {
                        report(lineNo, rowNo, c.name, quoted(v) + " is not a chance from 0 to 100");
                        // An unreadable chance stays 0 and would spoil the sum, so the sum check
                        // is skipped to avoid a second error with the same cause.
                        chancesReadable = false;
                    } else {
                        chances[static_cast<size_t>(c.kind)] = *x;
                    }
                    break;
                }
            }
        }

        int sum = 0;
        // Enemies are added in enum order, whatever the column order. Chances of 60 and 30 give
        // two entries and the error that they add up to 90; a row with no chances at all adds up
        // to 0 and is reported too.
        for (int k = 0; k < LevelInfo::All; ++k) {
            int chance = chances[static_cast<size_t>(k)];
            if (chance <= 0) continue;
            level.enemies.push_back({static_cast<LevelInfo::EnemiesToPlay>(k), chance});
            sum += chance;
        }
        if (chancesReadable && sum != 100)
            report(lineNo, rowNo, {}, "the chances add up to " + std::to_string(sum) + ", not 100");
        table_.levels.push_back(std::move(level));
    }

    // Where a value stands, for error reports. The column is a view of a name in columns_, which
    // does not change while rows are read.
    struct Place {
        int line;
        int row;
        std::string_view column;
    };

    std::optional<int> wholeNumber(const Place& at, std::string_view v) {
        if (v.empty()) {
            report(at.line, at.row, at.column, "is empty");
            return std::nullopt;
        }
        std::optional<int> x = toInt(v);
        if (!x) report(at.line, at.row, at.column, quoted(v) + " is not a whole number");
        return x;
    }

    // Gives 0 after an error, not min: a last wave of "0" with min 1 is reported and stays 0.
    int atLeast(const Place& at, std::string_view v, int min, std::string_view why) {
        std::optional<int> x = wholeNumber(at, v);
        if (!x) return 0;
        if (*x < min) {
            report(at.line, at.row, at.column, quoted(v) + ": " + std::string(why));
            return 0;
        }
        return *x;
    }

    // Zero is refused along with negative numbers, and a refused value gives 0, the field's
    // default.
    float seconds(const Place& at, std::string_view v) {
        if (v.empty()) {
            report(at.line, at.row, at.column, "is empty");
            return 0;
        }
        std::optional<float> x = toFloat(v);
        if (!x) {
            report(at.line, at.row, at.column, quoted(v) + " is not a number");
            return 0;
        }
        if (*x <= 0) {
            report(at.line, at.row, at.column, quoted(v) + " must be above 0 seconds");
            return 0;
        }
        return *x;
    }

    std::string source_;
    LevelTable table_;
    // Indexed by position in the line; an empty entry makes row() skip that cell.
    std::vector<std::optional<Column>> columns_;
    int headerLine_ = 0;
};

// Built on first use. Map nodes do not move when others are added, so references handed out by
// cached() outlast later insertions.
std::map<std::string, LevelTable>& cache() {
    static std::map<std::string, LevelTable> tables;
    return tables;
}

}  // namespace

// The result owns its strings, so the caller may drop the text afterwards.
LevelTable LevelTable::parse(std::string_view text, std::string_view source) {
    return Parser(source).run(text);
}

LevelTable LevelTable::read(const std::filesystem::path& file) {
    AssetText text = readAsset(file.string());
    if (!text) {
        // Line and row stay 0, which marks the error as one of the whole file; with no levels in
        // the table, rejection() then returns this text for any level asked for.
        LevelTable t;
        LevelTable::Error e;
        e.problem = "cannot be read";
        e.text = file.string() + ": " + e.problem;
        t.errors.push_back(std::move(e));
        return t;
    }
    return parse(*text.bytes, file.filename().string());
}

const LevelTable& LevelTable::cached(const std::filesystem::path& asset) {
    auto& tables = cache();
    // The path is the key as given, with generic separators, so two spellings of one file are read
    // separately. A failed read is kept as well, and is neither retried nor logged again until
    // clearCache().
    std::string key = asset.generic_string();
    auto it = tables.find(key);
    if (it == tables.end()) {
        it = tables.emplace(key, read(asset)).first;
        for (const Error& e : it->second.errors)
            Log::error(e.text);
    }
    return it->second;
}

std::string LevelTable::rejection(int level) const {
    // Row and header errors count here, but a wrong row count does not: in a table that is too
    // short, the levels that have good rows can still be played.
    for (const Error& e : errors)
        if (e.row == level || (e.row == 0 && e.line > 0)) return e.text;
    if (level >= 1 && level <= static_cast<int>(levels.size())) return {};
    // A row that is missing: the whole file's error says why, if there is one.
    for (const Error& e : errors)
        if (e.line == 0) return e.text;
    // Reached when no error explains the gap, for example for a level beyond the end of a complete
    // table.
    return "the table has no row for level " + std::to_string(level);
}

// Destroys the tables, so references obtained from cached() must not be used after this.
void LevelTable::clearCache() {
    cache().clear();
}

// Built from the same names that header() accepts, the fixed columns first and then the enemies in
// enum order.
std::vector<std::string> LevelTable::columnNames() {
    std::vector<std::string> names;
    for (const FixedColumn& f : kFixedColumns)
        names.emplace_back(f.name);
    for (int k = 0; k < LevelInfo::All; ++k)
        names.emplace_back(LevelInfo::nameOf(k));
    return names;
}

}  // namespace pb
