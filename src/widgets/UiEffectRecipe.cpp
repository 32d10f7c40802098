/*
 * Turns tab-separated text into effect recipes, one layer to a line. The first lookup by name
 * reads the whole folder into one map, and later lookups only search it. Lines that share a name
 * add their layers to the same recipe, in the order they are read. A line that cannot be parsed
 * ends the load with an exception, which leaves through the lookup that began it.
 */
#include "widgets/UiEffectRecipe.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Resources.h"

namespace vorlane {
namespace {

using Recipes = std::map<std::string, UiEffectRecipe, std::less<>>;

constexpr std::string_view kFolder = "UiEffects";
constexpr std::size_t kFieldCount = 5;

template <class T>
T Required(std::optional<T> value, std::string_view text) {
    if (!value) throw std::runtime_error("A UI effect recipe cannot be read at \"" + std::string(text) + '"');
    return *value;
}

std::vector<float> Numbers(std::string_view list) {
    std::vector<float> numbers;
    for (const std::string_view item : SplitViews(list, ',')) numbers.push_back(Required(ParseFloat(item), list));
    return numbers;
}

void ApplyOption(std::string_view option, UiEffectRecipe::Layer& layer) {
    const std::size_t equals = option.find('=');
    const std::string_view name = option.substr(0, equals);
    const std::vector<float> values = Numbers(option.substr(equals + 1));
    // One number fills both ends: "size=0.5" gives 0.5 to 0.5, and "size=0.5,2" gives 0.5 to 2.
    // Numbers in between count only for alpha, which takes the whole list.
    const UiEffectRecipe::Span span{values.at(0), values.back()};

    if (name == "count")
        layer.count = RoundToInt(span.from);
    else if (name == "start")
        layer.start = span.from;
    else if (name == "life")
        layer.life = span.from;
    else if (name == "stagger")
        layer.stagger = span.from;
    else if (name == "size")
        layer.size = span;
    else if (name == "distance")
        layer.distance = span;
    else if (name == "rise")
        layer.rise = span.from;
    else if (name == "spin")
        layer.spin = span.from;
    else if (name == "scatter")
        layer.scatter = span.from;
    else if (name == "alpha")
        layer.alphas = values;
    else if (name == "additive")
        layer.additive = span.from != 0;
    else
        throw std::runtime_error("A UI effect has no option \"" + std::string(name) + '"');
}

void AddLine(std::string_view line, Recipes& recipes) {
    const std::vector<std::string_view> fields = SplitViews(line, '\t', EmptyParts::Skip);
    if (fields.size() != kFieldCount) throw std::runtime_error("Not a UI effect layer: " + std::string(line));

    UiEffectRecipe& recipe = recipes[std::string(fields[0])];
    // Set again by each line of a recipe, so the last one read decides.
    recipe.duration = Required(ParseFloat(fields[1]), line);
    UiEffectRecipe::Layer& layer = recipe.layers.emplace_back();
    layer.sprite = fields[2];
    // Comes before the options, so that "life=0.5" can replace it.
    layer.life = recipe.duration;
    for (const std::string_view hex : SplitViews(fields[3], ','))
        layer.colors.push_back(Required(Color::Parse(hex), hex));
    for (const std::string_view option : SplitViews(fields[4], ' ', EmptyParts::Skip)) ApplyOption(option, layer);
}

Recipes LoadRecipes() {
    Recipes recipes;
    for (const std::string& path : Resources::List(kFolder)) {
        // A listed file that yields no text adds nothing and does not stop the load.
        const std::string text = Resources::Read(path).value_or("");
        for (const std::string_view line : SplitViews(text, '\n', EmptyParts::Skip)) {
            if (!line.starts_with('#')) AddLine(line, recipes);
        }
    }
    return recipes;
}

}  // namespace

const UiEffectRecipe* UiEffectRecipe::Find(std::string_view name) {
    // The map does not change once loaded, so callers may keep pointers into it. If loading
    // throws, the static stays uninitialised and the next call loads again.
    static const Recipes recipes = LoadRecipes();
    const auto found = recipes.find(name);
    return found == recipes.end() ? nullptr : &found->second;
}

}  // namespace vorlane
