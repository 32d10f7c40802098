#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Color.h"
#include "widgets/theme/Theme.h"

// Text reads at 4.5:1 or more against what lies under it. The grounds are the theme's own pieces as
// data/sprites/theme.tsv draws them, each at both ends of its gradient; the texts are the theme's colours.
namespace vorlane {
namespace {

constexpr double kLeastContrast = 4.5;

double Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(Color color) {
    return 0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b);
}

double Contrast(Color one, Color other) {
    const double a = RelativeLuminance(one) + 0.05, b = RelativeLuminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

/// The two ends of each piece's gradient, by the piece's name.
std::map<std::string, std::vector<Color>> ThemeGrounds() {
    std::ifstream file(std::string(VORLANE_SOURCE_DIR) + "/data/sprites/theme.tsv");
    std::map<std::string, std::vector<Color>> grounds;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> columns;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) columns.push_back(cell);
        if (columns.size() < 5) continue;
        std::stringstream ends(columns[4]);
        for (std::string end; std::getline(ends, end, ',');) {
            if (const std::optional<Color> color = Color::Parse(end)) grounds[columns[0]].push_back(*color);
        }
    }
    return grounds;
}

struct Reading {
    const char* what;
    Color text;
    std::vector<const char*> grounds;
};

TEST(ThemeContrastTest, EveryTextReadsAgainstTheGroundThatItLiesOn) {
    const std::map<std::string, std::vector<Color>> grounds = ThemeGrounds();
    const std::vector<const char*> panes = {"ui_window", "ui_card", "ui_inset", "ui_tab_off"};
    const Reading readings[] = {
        {"body",
         Color::White,
         {"ui_window", "ui_card", "ui_inset", "ui_tab_off", "ui_titlebar", "ui_tab_on", "ui_btn_navy"}},
        {"title", Theme::kTitle, {"ui_window", "ui_card", "ui_inset", "ui_tab_off", "ui_titlebar"}},
        {"muted", Theme::kMuted, panes},
        {"good", Theme::kGood, panes},
        {"bad", Theme::kBad, panes},
        {"blue", Theme::kBlue, panes},
        {"gold", Theme::kGold, panes},
        // An amount on a gold button's face, such as the market's costs, whether it is held or short.
        {"amount on gold", Theme::kOnGold, {"ui_btn_gold"}},
        {"short amount on gold", Theme::kShortOnGold, {"ui_btn_gold"}},
    };
    for (const Reading& reading : readings) {
        for (const char* ground : reading.grounds) {
            ASSERT_TRUE(grounds.contains(ground)) << ground;
            for (const Color& end : grounds.at(ground)) {
                EXPECT_GE(Contrast(reading.text, end), kLeastContrast)
                    << reading.what << " on " << ground << " at #" << end.ToHex();
            }
        }
    }
}

}  // namespace
}  // namespace vorlane
