/*
 * Turns indented text into a tree of lines, and reads typed values from each line on demand.
 * Parsing only splits and stores strings, so a malformed number or colour comes to light when a
 * reader such as Number or ColorOf asks for it. Those readers look the key up with Find, hand back
 * the fallback or an empty list if it is absent, and otherwise convert the text. Errors go through
 * Fail, which puts the line's own place in front. RecipeBook::Open parses a folder once, indexes
 * the outermost lines by kind and name, and keeps the book for later calls.
 */
#include "art/kit/Recipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/Resources.h"

namespace vorlane::art {
namespace {

/// Empty pieces are kept.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separator) {
    // The pieces are views into `text`, so its characters must outlive them. "a,,b" gives "a", ""
    // and "b", and an empty text gives one empty piece, not none.
    std::vector<std::string_view> pieces;
    for (std::size_t end = text.find(separator); end != text.npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.push_back(text);
    return pieces;
}

/// Removes what follows `mark` from `text` and returns it.
std::string_view CutSuffix(std::string_view& text, char mark) {
    // The first mark counts: "key=a=b" is cut into "key" and "a=b". A missing mark and a mark at
    // the very end both return an empty view.
    const std::size_t at = text.find(mark);
    if (at == text.npos) return {};
    return std::exchange(text, text.substr(0, at)).substr(at + 1);
}

// Parse splits at spaces, so neither part of a parsed line holds one and two different pairs
// cannot share a key.
std::string KeyOf(std::string_view kind, std::string_view name) {
    return std::string(kind) + ' ' + std::string(name);
}

}  // namespace

std::vector<Recipe> Recipe::Parse(std::string_view text, std::string_view source) {
    Recipe root;
    // The lines that the next one may belong to, each with its indent.
    std::vector<std::pair<std::size_t, Recipe*>> open;
    int number = 0;
    for (std::string_view line : Pieces(text, "\n")) {
        // Blank lines and comments count too, so that errors show the number an editor shows.
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t indent = line.find_first_not_of(' ');
        // Only a line that starts with '#' is a comment, which leaves colours such as "#rrggbb"
        // usable further along a line.
        if (indent == line.npos || line[indent] == '#') continue;

        while (!open.empty() && open.back().first >= indent) open.pop_back();
        // After the pops, the last open line is the nearest one above with a smaller indent. With
        // indents 0, 4, 4, 2, the other three all become children of the first.
        Recipe& recipe = (open.empty() ? root : *open.back().second).children.emplace_back();
        // The pointer stays good although `children` may reallocate: a new sibling is added only
        // after the older ones have been popped, so just ancestors remain in `open`.
        open.emplace_back(indent, &recipe);
        recipe.place = std::string(source) + ':' + std::to_string(number);
        for (std::string_view token : Pieces(line, " ")) {
            // Indents and repeated spaces leave empty pieces.
            if (token.empty()) continue;
            if (recipe.kind.empty()) {
                recipe.kind = token;
            } else if (token.find('=') == token.npos) {
                recipe.words.emplace_back(token);
            } else {
                // Cuts `token` down to the key, which the next line relies on.
                const std::string_view value = CutSuffix(token, '=');
                recipe.values.emplace_back(token, value);
            }
        }
    }
    return std::move(root.children);
}

const std::string& Recipe::Name() const {
    if (words.empty()) Fail("a name is missing");
    return words.front();
}

const std::string* Recipe::Find(std::string_view key) const {
    // When a key is repeated, the first one wins.
    for (const auto& [name, value] : values) {
        if (name == key) return &value;
    }
    return nullptr;
}

bool Recipe::Has(std::string_view key) const {
    return Find(key) || std::ranges::find(words, key) != words.end();
}

std::string_view Recipe::Text(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find(key);
    return value ? *value : fallback;
}

std::vector<std::string_view> Recipe::List(std::string_view key) const {
    const std::string* value = Find(key);
    // The views point into this recipe's own string and last no longer than it does.
    return value ? Pieces(*value, ",") : std::vector<std::string_view>{};
}

float Recipe::ToNumber(std::string_view text) const {
    float number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "1.5x" fails. The comparison is negated so that NaN,
    // which from_chars accepts, is refused along with infinity and huge values.
    if (error != std::errc{} || end != text.data() + text.size() || !(std::abs(number) < 1e9f)) {
        Fail("\"" + std::string(text) + "\" is no number");
    }
    return number;
}

std::vector<float> Recipe::ToNumbers(std::string_view text, std::string_view separator, std::size_t count) const {
    std::vector<float> numbers;
    for (const std::string_view piece : Pieces(text, separator)) numbers.push_back(ToNumber(piece));
    // One number stands for all: "2" with a count of 3 becomes 2, 2, 2. The copy is needed because
    // assign may not be given a reference into the vector it overwrites.
    if (numbers.size() == 1) numbers.assign(count, float{numbers.front()});
    if (numbers.size() != count) Fail("\"" + std::string(text) + "\" should be " + std::to_string(count) + " numbers");
    return numbers;
}

float Recipe::Number(std::string_view key, float fallback) const {
    const std::string* value = Find(key);
    return value ? ToNumber(*value) : fallback;
}

int Recipe::Integer(std::string_view key, int fallback) const {
    const std::string* value = Find(key);
    if (!value) return fallback;
    int number = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
    // "3.5" stops at the point and fails rather than being cut to 3. A number too large for int
    // fails as well.
    if (error != std::errc{} || end != value->data() + value->size()) Fail("\"" + *value + "\" is no whole number");
    return number;
}

std::vector<float> Recipe::Numbers(std::string_view key) const {
    std::vector<float> numbers;
    for (const std::string_view piece : List(key)) numbers.push_back(ToNumber(piece));
    return numbers;
}

Vec3 Recipe::Vector(std::string_view key, Vec3 fallback) const {
    const std::string* value = Find(key);
    if (!value) return fallback;
    const auto numbers = ToNumbers(*value, ",", 3);
    return {numbers[0], numbers[1], numbers[2]};
}

Vec2 Recipe::Pair(std::string_view key, Vec2 fallback) const {
    const std::string* value = Find(key);
    if (!value) return fallback;
    // ".." is looked for first. A lone number has neither separator and comes out as one piece,
    // which ToNumbers doubles.
    const auto numbers = ToNumbers(*value, value->find("..") == value->npos ? "," : "..", 2);
    return {numbers[0], numbers[1]};
}

std::vector<std::vector<float>> Recipe::Rows(std::string_view key, std::size_t width) const {
    std::vector<std::vector<float>> rows;
    if (const std::string* value = Find(key)) {
        // A row may also be a single number: with a width of 2, "1;2,3" gives {1, 1} and {2, 3}. A
        // trailing ";" adds an empty row, which fails.
        for (const std::string_view row : Pieces(*value, ";")) rows.push_back(ToNumbers(row, ",", width));
    }
    return rows;
}

Color Recipe::ToColor(std::string_view text, const Palette& palette) const {
    // Alpha is cut off before shade, so they must be written in the order "leaf*0.8/0.5": first
    // "0.5" comes off, then "0.8", and "leaf" is left to look up. The other way round, "0.5*0.8"
    // would be read as the alpha and fail.
    const std::string_view alpha = CutSuffix(text, '/');
    const std::string_view shade = CutSuffix(text, '*');
    const auto named = palette.find(text);
    const auto written = text.starts_with('#') ? Color::Parse(text) : std::nullopt;
    if (named == palette.end() && !written) Fail("there is no colour \"" + std::string(text) + "\"");

    Color color = written ? *written : named->second;
    if (!shade.empty()) color = color.Shaded(ToNumber(shade));
    return alpha.empty() ? color : color.WithAlpha(ToNumber(alpha));
}

std::vector<Color> Recipe::Colors(std::string_view key, const Palette& palette) const {
    std::vector<Color> colors;
    if (const std::string* value = Find(key)) {
        for (const std::string_view piece : Pieces(*value, "..")) colors.push_back(ToColor(piece, palette));
    }
    return colors;
}

Color Recipe::ColorOf(std::string_view key, const Palette& palette, Color fallback) const {
    const std::string* value = Find(key);
    return value ? ToColor(*value, palette) : fallback;
}

Palette Recipe::AsPalette(Palette base) const {
    // Each colour is resolved against the palette built so far, before its own name is replaced.
    // So "leaf=leaf*0.8" darkens the leaf of `base`, and a repeated name ends up with its last
    // value.
    for (const auto& [name, value] : values) base.insert_or_assign(name, ToColor(value, base));
    return base;
}

void Recipe::Expect(std::string_view allowed, std::size_t names) const {
    const auto known = Pieces(allowed, " ");
    const auto check = [&](const std::string& key) {
        if (std::ranges::find(known, key) == known.end()) Fail(kind + " takes no \"" + key + "\"");
    };
    // With `names` at 1, the first word may be anything and the second must be in `allowed`.
    // Children are not looked at; each needs its own call.
    for (std::size_t i = names; i < words.size(); ++i) check(words[i]);
    for (const auto& entry : values) check(entry.first);
}

void Recipe::Fail(std::string_view problem) const {
    throw RecipeError(place + ": " + std::string(problem));
}

const RecipeBook& RecipeBook::Open(std::string_view folder) {
    // A map never moves its elements when others are added, so the references handed out stay
    // valid while further folders are opened.
    static std::map<std::string, RecipeBook, std::less<>> books;
    if (const auto known = books.find(folder); known != books.end()) return known->second;

    std::vector<Recipe> lines;
    for (const std::string& path : Resources::List("Art/" + std::string(folder))) {
        const std::string file = path + ".recipe";
        // A file that cannot be read counts as empty. Recipes own copies of their text, so the
        // file's contents may go once Parse returns.
        std::ranges::move(Recipe::Parse(Resources::Read(file).value_or(""), file), std::back_inserter(lines));
    }
    // Reached only if every file parsed. If the constructor throws over a name, nothing is stored
    // either, and the next call reads the folder again.
    return books.try_emplace(std::string(folder), std::move(lines)).first->second;
}

RecipeBook::RecipeBook(std::vector<Recipe> lines) : recipes(std::move(lines)) {
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& recipe = recipes[i];
        // Every outermost line therefore needs a name, while two kinds may share one. The error
        // points at the later of two duplicates. The map holds indices, which stay right when the
        // book is copied or moved.
        if (!byKindAndName.emplace(KeyOf(recipe.kind, recipe.Name()), i).second) recipe.Fail("this name is taken");
    }
}

const Recipe* RecipeBook::Find(std::string_view kind, std::string_view name) const {
    const auto found = byKindAndName.find(KeyOf(kind, name));
    // The pointer leads into `recipes`, so it is good for as long as the book lives.
    return found == byKindAndName.end() ? nullptr : &recipes[found->second];
}

const Recipe& RecipeBook::Get(std::string_view kind, std::string_view name, const Recipe& user) const {
    const Recipe* recipe = Find(kind, name);
    // Fails on `user`, so the error shows the line that asked for the name.
    if (!recipe) user.Fail("there is no " + KeyOf(kind, name));
    return *recipe;
}

std::vector<const Recipe*> RecipeBook::All(std::string_view kind) const {
    std::vector<const Recipe*> found;
    for (const Recipe& recipe : recipes) {
        if (recipe.kind == kind) found.push_back(&recipe);
    }
    return found;
}

}  // namespace vorlane::art
