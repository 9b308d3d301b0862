// The user guide states facts the program holds in one place each: the game
// window's titles, the page area's size at each display scale, how often Ctrl
// is looked at, the version, and (in the README's short table) status texts. These tests read them
// from the program's own headers, so that a change there shows here until the guide follows.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "input/game_mapping.h"
#include "input/game_window_facts.h"
#include "platform/form.h"
#include "services/status_texts.h"
#include "tarnby_version.h"

namespace tarnby {
namespace {

std::string ReadText(const std::string& relativePath) {
    std::ifstream file(std::string(TARNBY_SOURCE_DIR) + "/" + relativePath);
    EXPECT_TRUE(file) << "cannot read " << relativePath;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern, int group = 0) {
    std::set<std::string> found;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        found.insert((*m)[group].str());
    return found;
}

TEST(GuideFactsTest, ListsExactlyTheGameWindowTitles) {
    // Every title the guide gives is a code span ending in the browser's name.
    const std::set<std::string> guide =
        Matches(ReadText("docs/user-guide.md"), std::regex("`([^`]* - (Google Chrome|Torch))`"), 1);
    const std::set<std::string> code(kGameWindowTitles.begin(), kGameWindowTitles.end());
    EXPECT_EQ(guide, code);
}

TEST(GuideFactsTest, PageAreaSizesAreThoseTarnbyResizesTo) {
    const std::string guide = ReadText("docs/user-guide.md");
    const std::string atBase = std::to_string(kPageWidth) + " × " + std::to_string(kPageHeight);
    EXPECT_NE(guide.find(atBase + " pixels at 100 %"), std::string::npos)
        << "the guide does not give the page area as " << atBase << " pixels at 100 %";

    // The table of display scales: "| 150 % | 1272 × 900 | ...".
    const std::regex row(R"(\| (\d+) % \| (\d+) × (\d+) \|)");
    int rows = 0;
    for (std::sregex_iterator m(guide.begin(), guide.end(), row), end; m != end; ++m, ++rows) {
        const int percent = std::stoi((*m)[1]);
        const GameMapping map({0, 0}, percent * kBaseDpi / 100);
        EXPECT_EQ(std::stoi((*m)[2]), map.Length(kPageWidth)) << "width at " << percent << " %";
        EXPECT_EQ(std::stoi((*m)[3]), map.Length(kPageHeight)) << "height at " << percent << " %";
    }
    EXPECT_GE(rows, 2) << "no table of page sizes by display scale in the guide";
}

TEST(GuideFactsTest, CtrlIsLookedAtAsOftenAsTheGuideSays) {
    const int pollMs = kCtrlPollMs;
    EXPECT_NE(ReadText("docs/user-guide.md").find("every " + std::to_string(pollMs) + " ms"),
              std::string::npos);
}

TEST(GuideFactsTest, EveryVersionNamedIsTheBuildsVersion) {
    const std::string version = TARNBY_VERSION_TEXT;
    const std::regex named(R"(version (\d+\.\d+)|Tarnby-(\d+\.\d+)-win64)");
    for (const char* path : {"docs/user-guide.md", "docs/changes.md", "README.md"}) {
        const std::string text = ReadText(path);
        int seen = 0;
        for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m, ++seen)
            EXPECT_EQ((*m)[1].matched ? (*m)[1].str() : (*m)[2].str(), version) << "in " << path;
        EXPECT_GT(seen, 0) << path << " names no version";
    }
    // The change list opens with this version.
    const std::string changes = ReadText("docs/changes.md");
    EXPECT_EQ(changes.find("\n## " + version), changes.find("\n## ")) << "docs/changes.md";
}

TEST(GuideFactsTest, ReadmeTableNamesOnlyStatusTextsTheProgramShows) {
    // Rows of the README's table start with the texts they explain, each in quotes.
    const std::string readme = ReadText("README.md");
    const std::set<std::string> named = Matches(readme, std::regex(R"((?:^|\n)\| \"([^"]+)\")"), 1);
    const std::set<std::string> code(std::begin(status::kStatusTexts),
                                     std::end(status::kStatusTexts));
    for (const std::string& text : named) EXPECT_TRUE(code.count(text)) << "\"" << text << "\"";
    EXPECT_TRUE(named.count(status::kGameNotFound)) << "no table of status texts in README.md";
}

}  // namespace
}  // namespace tarnby
