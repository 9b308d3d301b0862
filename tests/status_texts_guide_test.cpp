// The user guide explains every status text the program can show, and no other:
// its table under "## Status texts" and the program's list (services/status_texts.h)
// hold the same texts, placeholders such as "<n>" included.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "services/status_texts.h"

namespace tarnby::status {
namespace {

constexpr const char* kGuidePath = TARNBY_SOURCE_DIR "/docs/user-guide.md";
constexpr const char* kTableHeading = "## Status texts";

// The first cell of each row of the guide's status-text table: a text written as
// `text`, or "(empty)" for the empty line. The header and separator rows are skipped.
std::vector<std::string> GuideStatusTexts(std::istream& guide) {
    std::vector<std::string> texts;
    bool inSection = false;
    std::string line;
    while (std::getline(guide, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("## ", 0) == 0) {
            inSection = line == kTableHeading;
            continue;
        }
        if (!inSection || line.rfind("| ", 0) != 0) continue;
        const std::size_t end = line.find(" |", 2);
        if (end == std::string::npos) continue;
        const std::string cell = line.substr(2, end - 2);
        if (cell == "(empty)") {
            texts.emplace_back();
        } else if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') {
            texts.push_back(cell.substr(1, cell.size() - 2));
        }
    }
    return texts;
}

std::string Join(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += "\n  \"" + t + "\"";
    return all;
}

TEST(StatusTextsGuideTest, GuideTableHoldsExactlyTheProgramsStatusTexts) {
    std::ifstream file(kGuidePath);
    ASSERT_TRUE(file) << "cannot read " << kGuidePath;
    const std::vector<std::string> rows = GuideStatusTexts(file);
    ASSERT_FALSE(rows.empty()) << "no table of status texts under \"" << kTableHeading << "\" in "
                               << kGuidePath;

    const std::set<std::string> guide(rows.begin(), rows.end());
    const std::set<std::string> code(std::begin(kStatusTexts), std::end(kStatusTexts));
    std::vector<std::string> unexplained, unknown;
    std::set_difference(code.begin(), code.end(), guide.begin(), guide.end(),
                        std::back_inserter(unexplained));
    std::set_difference(guide.begin(), guide.end(), code.begin(), code.end(),
                        std::back_inserter(unknown));
    EXPECT_TRUE(unexplained.empty())
        << "status texts the program shows but docs/user-guide.md does not explain:"
        << Join(unexplained);
    EXPECT_TRUE(unknown.empty())
        << "rows of docs/user-guide.md for status texts the program no longer shows:"
        << Join(unknown);
    EXPECT_EQ(rows.size(), guide.size()) << "a status text has more than one row in the guide";
}

}  // namespace
}  // namespace tarnby::status
