#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace pb {

// Reads the two-language text table (the resource "localisation"): a header
// line naming the columns, then one line per key. Lines are split at commas
// outside double quotes; a field's surrounding quotes are dropped. Bad input
// gives empty texts, never a failure: a missing or empty file is reported by
// the load, and the problems found while building dictionaries (a missing
// column, unbalanced quotes) are gathered and reported together by
// ReportProblems, so one bad table makes one error line.
class CSVLoader {
  public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    static constexpr const char* kResourceName = "localisation";
    // Longer lines are split by a plain scan that gives the same fields: the
    // regular expression engine recurses once per character and would run out
    // of stack on a huge line.
    static constexpr size_t kRegexLineLimit = 2048;

    std::string csvFile;  // the text of the resource
    char lineSeperator = '\n';
    char surround = '"';
    std::array<std::string, 1> fieldSeperator{"\",\""};

    // Loads the resource "localisation" from the resource folder. False (with
    // one error line) when it is missing or empty.
    bool LoadCSV();
    // Uses the given text as the resource (tests, tools). `source` names it in
    // error lines.
    void LoadText(std::string text, std::string source = "localisation");

    // key -> text of the first column whose header contains attributeId; the
    // first line of a key wins. Empty when there is no such column.
    Dictionary GetDictionaryValues(const std::string& attributeId);
    // Logs one error line naming every problem the dictionaries met, if any.
    // True when there was something to report.
    bool ReportProblems();

    // The fields of one line, split at every comma that is followed by an even
    // number of double quotes up to the end of the line, and trimmed.
    static std::vector<std::string> SplitLine(const std::string& line);
    // The same split without the regular expression (any line length).
    static std::vector<std::string> SplitLineByScan(const std::string& line);

    // Where resources are read from: the game's asset folder unless a folder
    // is set here (tests, tools; an empty folder restores the default).
    static void setResourceFolder(std::string folder) { resourceFolder_ = std::move(folder); }
    static const std::string& resourceFolder() { return resourceFolder_; }
    static std::string resourcePath();

  private:
    static std::string trimField(const std::string& field);
    void LoadText(std::string text, std::string source, bool reportEmpty);

    std::string source_ = kResourceName;
    bool unusable_ = false;  // missing or empty: already reported
    std::vector<std::string> missingColumns_;
    size_t unbalancedLines_ = 0;
    size_t firstUnbalancedLine_ = 0;
    bool quotingChecked_ = false;
    static inline std::string resourceFolder_;
};

}  // namespace pb
