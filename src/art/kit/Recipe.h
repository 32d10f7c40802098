#pragma once

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"

namespace vorlane::art {

/// Says in which file and line a recipe is wrong.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Colours by name, which let one recipe be painted in many ways.
using Palette = std::map<std::string, Color, std::less<>>;

/// One line of a recipe file, `kind word word key=value key=value`, with the lines that are indented under it.
/// data/art/README.md describes the format. Every reader throws RecipeError for a value it cannot use.
class Recipe {
public:
    /// `source` names the text in errors.
    static std::vector<Recipe> Parse(std::string_view text, std::string_view source);

    std::string kind;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<Recipe> children;

    /// The first word.
    const std::string& Name() const;
    /// As a word or as a key.
    bool Has(std::string_view key) const;
    std::string_view Text(std::string_view key, std::string_view fallback = {}) const;
    /// "a,b,c"; empty when the key is absent.
    std::vector<std::string_view> List(std::string_view key) const;

    float Number(std::string_view key, float fallback) const;
    int Integer(std::string_view key, int fallback) const;
    /// "1,2,3,4", as many as there are.
    std::vector<float> Numbers(std::string_view key) const;
    /// "1,2,3", or one number for all three.
    Vec3 Vector(std::string_view key, Vec3 fallback) const;
    /// "1,2", "1..2", or one number for both.
    Vec2 Pair(std::string_view key, Vec2 fallback) const;
    /// "1,2;3,4;5,6": rows of `width` numbers.
    std::vector<std::vector<float>> Rows(std::string_view key, std::size_t width) const;

    /// "a..b..c", each "#rrggbb" or a palette name, then perhaps "*0.8" (shade) and "/0.5" (alpha). Empty when absent.
    std::vector<Color> Colors(std::string_view key, const Palette& palette) const;
    Color ColorOf(std::string_view key, const Palette& palette, Color fallback) const;
    /// `base` with every key of this line added as a colour. A colour may name those before it.
    Palette AsPalette(Palette base = {}) const;

    /// Catches misspelt keys and flags. `allowed` is a list of them with spaces between; the first `names` words are
    /// free.
    void Expect(std::string_view allowed, std::size_t names = 0) const;
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    const std::string* Find(std::string_view key) const;
    float ToNumber(std::string_view text) const;
    std::vector<float> ToNumbers(std::string_view text, std::string_view separator, std::size_t count) const;
    Color ToColor(std::string_view text, const Palette& palette) const;

    std::string place;
};

/// The outermost lines of every recipe file in one folder of the resources, read on first use.
class RecipeBook {
public:
    /// `folder` is a folder of data/art, such as "maps".
    static const RecipeBook& Open(std::string_view folder);

    explicit RecipeBook(std::vector<Recipe> lines);

    /// Null when there is none.
    const Recipe* Find(std::string_view kind, std::string_view name) const;
    /// The same for a name that `user` gives, which is at fault when there is none.
    const Recipe& Get(std::string_view kind, std::string_view name, const Recipe& user) const;
    /// In the order of the files.
    std::vector<const Recipe*> All(std::string_view kind) const;

private:
    std::vector<Recipe> recipes;
    std::map<std::string, std::size_t, std::less<>> byKindAndName;
};

}  // namespace vorlane::art
