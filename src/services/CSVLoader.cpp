/*
 * Turns the localisation text into one dictionary per requested column. A load stores the raw text
 * and resets the problem records; GetDictionaryValues splits that text again on each call and
 * records what it finds wrong. ReportProblems therefore belongs after the dictionaries have been
 * built. An empty table is logged at load time and then yields empty dictionaries without further
 * messages.
 */
#include "services/CSVLoader.h"

#include <algorithm>
#include <regex>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"

namespace pb {
namespace {

// Empty pieces are kept, so "a,,b" gives three. Even an empty text gives one piece, which is why
// the header lookup can use lines[0] unchecked.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

std::vector<std::string> splitAt(const std::string& text, char separator) {
    return splitAt(text, std::string(1, separator));
}

}  // namespace

std::string CSVLoader::resourcePath() {
    std::string folder = resourceFolder_.empty() ? assetDir() : resourceFolder_;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + kResourceName + ".csv";
}

bool CSVLoader::LoadCSV() {
    std::string path = resourcePath();
    // The default folder is read by bare file name; a folder set by hand needs the full path.
    // Messages use the full path in both cases.
    AssetText text =
        readAsset(resourceFolder_.empty() ? std::string(kResourceName) + ".csv" : path);
    if (!text) {
        // Clears the previous table and its problem records, without the message about an empty
        // table, so that only the error below is logged.
        LoadText("", path, /*reportEmpty=*/false);
        Log::error("Cannot read the localisation table " + path +
                   "; localised texts will be empty");
        return false;
    }
    LoadText(std::move(*text.bytes), path);
    return !unusable_;
}

void CSVLoader::LoadText(std::string text, std::string source) {
    LoadText(std::move(text), std::move(source), true);
}

void CSVLoader::LoadText(std::string text, std::string source, bool reportEmpty) {
    csvFile = std::move(text);
    source_ = std::move(source);
    missingColumns_.clear();
    unbalancedLines_ = firstUnbalancedLine_ = 0;
    quotingChecked_ = false;
    unusable_ = csvFile.empty();
    if (unusable_ && reportEmpty)
        Log::error("The localisation table " + source_ +
                   " is empty; localised texts will be empty");
}

// Spaces and quotes are dropped at the front but only quotes at the end, so a space before the
// closing quote survives.
std::string CSVLoader::trimField(const std::string& field) {
    size_t begin = field.find_first_not_of(" \"");
    if (begin == std::string::npos) return {};
    size_t end = field.find_last_not_of('"');
    return field.substr(begin, end + 1 - begin);
}

std::vector<std::string> CSVLoader::SplitLine(const std::string& line) {
    if (line.size() > kRegexLineLimit) return SplitLineByScan(line);
    // In "k","a,b" the first comma has two quotes after it and splits; the second has one and
    // stays in the text. The expression is static so that it is built once.
    static const std::regex kOutsideQuotes(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
    std::vector<std::string> out;
    auto prev = line.begin();
    for (std::sregex_iterator it(line.begin(), line.end(), kOutsideQuotes), end; it != end; ++it) {
        auto at = line.begin() + it->position(0);
        out.push_back(trimField(std::string(prev, at)));
        prev = at + it->length(0);
    }
    out.push_back(trimField(std::string(prev, line.end())));
    return out;
}

std::vector<std::string> CSVLoader::SplitLineByScan(const std::string& line) {
    // A comma splits when an even number of quotes follows it on the line.
    std::vector<bool> splitHere(line.size(), false);
    // Walking backwards keeps the parity of the quotes to the right in one flag, so a single pass
    // decides every comma.
    bool evenAfter = true;
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"')
            evenAfter = !evenAfter;
        else if (line[i] == ',')
            splitHere[i] = evenAfter;
    }
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i)
        if (splitHere[i]) {
            out.push_back(trimField(line.substr(start, i - start)));
            start = i + 1;
        }
    out.push_back(trimField(line.substr(start)));
    return out;
}

CSVLoader::Dictionary CSVLoader::GetDictionaryValues(const std::string& attributeId) {
    Dictionary dictionary;
    if (unusable_) return dictionary;  // already reported by the load

    std::vector<std::string> lines = splitAt(csvFile, lineSeperator);
    std::vector<std::string> headers = splitAt(lines[0], fieldSeperator[0]);
    // The header count stands for "not found", and the loop stops at the first match. Matching by
    // substring tolerates the outer quotes that splitting at "," together with its quotes leaves
    // on the first and last names.
    size_t column = headers.size();
    for (size_t i = 0; i < headers.size() && column == headers.size(); ++i)
        if (headers[i].find(attributeId) != std::string::npos) column = i;
    if (column == headers.size()) {
        // Recorded once per name, however often the column is asked for.
        if (std::find(missingColumns_.begin(), missingColumns_.end(), attributeId) ==
            missingColumns_.end())
            missingColumns_.push_back(attributeId);
        return dictionary;
    }

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Quotes are counted only during the first full pass, so building a second language does
        // not double the count. Index 1 is the second line of the file, hence i + 1.
        if (!quotingChecked_ && std::count(line.begin(), line.end(), surround) % 2 != 0 &&
            unbalancedLines_++ == 0)
            firstUnbalancedLine_ = i + 1;
        std::vector<std::string> fields = SplitLine(line);
        // Lines too short for the column, such as a blank last one, are skipped; try_emplace keeps
        // the first text of a repeated key.
        if (fields.size() > column) dictionary.try_emplace(fields[0], fields[column]);
    }
    quotingChecked_ = true;
    return dictionary;
}

bool CSVLoader::ReportProblems() {
    std::string problems;
    for (const std::string& c : missingColumns_)
        problems += (problems.empty() ? "" : ", ") + std::string("no \"") + c + "\" column";
    if (unbalancedLines_ > 0)
        problems += (problems.empty() ? "" : ", ") + std::string("unbalanced quotes on ") +
                    std::to_string(unbalancedLines_) + " line(s) (the first is line " +
                    std::to_string(firstUnbalancedLine_) + ")";
    // The records stay after reporting, so another call logs them again until a new load clears
    // them.
    if (problems.empty()) return false;
    Log::error("The localisation table " + source_ + " has " + problems +
               "; the texts of a missing column are empty and those on such lines may be cut");
    return true;
}

}  // namespace pb
