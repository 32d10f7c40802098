/*
 * Looks up values in the market rewards tree and checks that tree for the console. Child finds a
 * node by name or list index, and TryLong and TryDouble convert what it finds.
 * CheckHellMarketRewards walks roulette, dice and bingo with those lookups and adds a sentence for
 * each value it objects to, named by its path. It changes nothing in the tree. A null counts as
 * absent throughout, and an absent part is skipped silently.
 */
#include "arcade/MarketRewardsTuning.h"

#include <limits>
#include <optional>

#include "arcade/Tolerant.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// Held in 64 bits so that it compares with the numbers read without narrowing them first.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

using Tree = MarketRewardsTree;

void Tell(std::vector<std::string>* problems, const std::string& where, std::string_view what) {
    if (problems) problems->push_back(Format("{0}: {1}", where, what));
}

/// A number that the game reads where it is, told where it is present and cannot be read.
bool Long(const Json* node, std::string_view field, const std::string& where, std::int64_t& value,
          std::vector<std::string>* problems) {
    // On false the value is 0, so callers test the result before they judge a range. That keeps an
    // unreadable value from being told a second time as too small.
    if (Tree::TryLong(node, field, value)) return true;
    if (Tree::Child(node, field)) Tell(problems, Format("{0}/{1}", where, field), "it is a whole number");
    return false;
}

/// Each child of a map or a list, with its name as the path reads it.
template <class Visit>
void EachChild(const Json* node, Visit visit) {
    if (!node) return;
    if (node->IsObject()) {
        for (const auto& [key, child] : node->Members()) {
            if (!child.IsNull()) visit(key, child);
        }
    } else if (node->IsArray()) {
        for (std::size_t i = 0; i < node->Size(); ++i) {
            // A list's items are named by index, counting the nulls that are skipped, so the name
            // still finds the item through Child.
            if (!(*node)[i].IsNull()) visit(std::to_string(i), (*node)[i]);
        }
    }
}

// Despite the name, true only for a map: an absent node gives false silently, anything else gives
// false and is told. Callers use the result to decide whether to look inside.
bool IsMapOrNone(const Json* node, const std::string& where, std::vector<std::string>* problems) {
    if (!node || node->IsObject()) return node != nullptr;
    Tell(problems, where, "it is a map");
    return false;
}

/// One reward laid over a table row: an item, a count, or gold by minutes of income. What the game would not give as
/// written falls back to the row, which is told.
void CheckReward(const Json& node, const std::string& where, std::vector<std::string>* problems,
                 const KnownKey& known) {
    if (!node.IsObject()) {
        Tell(problems, where, "a reward is a map of item, qty or goldMin");
        return;
    }
    std::int64_t item = 0, qty = 0;
    const bool hasItem = Long(&node, "item", where, item, problems);
    const bool hasQty = Long(&node, "qty", where, qty, problems);
    double goldMin = 0;
    // Two branches so that one goldMin gets one sentence: either it cannot be read, or it was read
    // and is not above 0.
    if (Tree::Child(&node, "goldMin") && !Tree::TryDouble(&node, "goldMin", goldMin)) {
        Tell(problems, where + "/goldMin", "it is a number");
    } else if (Tree::Child(&node, "goldMin") && goldMin <= 0) {
        Tell(problems, where + "/goldMin", "it is a number above 0");
    }
    // The range is tested before the cast, so known is never asked about a key that was cut to 32
    // bits. Where known is empty, only the range is checked.
    if (hasItem && (item < 1 || item > kIntMax || (known && !known(static_cast<int>(item))))) {
        Tell(problems, where + "/item", "it is a key of an item the game gives; the table's reward stands otherwise");
    }
    if (hasQty && qty < 1) Tell(problems, where + "/qty", "it is 1 or more; the table's reward stands otherwise");
    // Without an item the table's own decides, which the check cannot see.
    if (hasQty && hasItem && qty > kIntMax && item > Tree::kLastGoodsKey) {
        // An item above kLastGoodsKey is limited to the int range, while goods up to that key may
        // go beyond it.
        Tell(problems, where + "/qty", Format("only goods count beyond {0}", kIntMax));
    }
}

/// A count that the game takes above 0, else it keeps its own.
void CheckPositive(const Json* node, std::string_view field, const std::string& where,
                   std::vector<std::string>* problems) {
    std::int64_t value = 0;
    // Long has already told an unreadable value, so this adds a sentence only for one that was
    // read as 0 or less.
    if (Long(node, field, where, value, problems) && value <= 0) {
        Tell(problems, Format("{0}/{1}", where, field), "it is 1 or more");
    }
}

void CheckRoulette(const Json* roulette, std::vector<std::string>* problems, const KnownKey& known) {
    if (!IsMapOrNone(roulette, "roulette", problems)) return;
    const Json* slots = Tree::Child(roulette, "slots");
    // Told but not left: EachChild visits nothing in a node that is neither a map nor a list.
    if (slots && !slots->IsObject() && !slots->IsArray()) Tell(problems, "roulette/slots", "it is a map by slot");
    EachChild(slots, [&](const std::string& name, const Json& slot) {
        const std::string where = "roulette/slots/" + name;
        CheckReward(slot, where, problems, known);
        std::int64_t rate = 0;
        // Read only for the sentence that Long adds when the rate is unreadable; the number itself
        // is not used.
        Long(&slot, "rate", where, rate, problems);
    });

    const Json* box = Tree::Child(roulette, "box");
    if (IsMapOrNone(box, "roulette/box", problems)) {
        if (const Json* slot = Tree::Child(box, "slot");
            slot && (!slot->IsInteger() || slot->AsInt64() < 1 || slot->AsInt64() > Tree::kBoxSlots)) {
            Tell(problems, "roulette/box/slot", Format("it is a slot from 1 to {0}", Tree::kBoxSlots));
        }
        CheckPositive(box, "need", "roulette/box", problems);
        std::int64_t value = 0;
        for (const std::string_view field : {"dupItem", "dupQty", "item", "qty"}) {
            // Checked for readability alone; no range is applied to these four.
            Long(box, field, "roulette/box", value, problems);
        }
        // The sequence may be a list, a map whose values count, or one text. The text "[101, 102]"
        // loses its brackets and splits into "101" and " 102", and the loop below strips spaces
        // and quotes from each part.
        if (const Json* seq = Tree::Child(box, "seq")) {
            std::vector<std::string> texts;
            if (seq->IsArray()) {
                for (const Json& key : seq->Items()) texts.push_back(key.ToText());
            } else if (seq->IsObject()) {
                for (const auto& [key, value] : seq->Members()) texts.push_back(value.ToText());
            } else {
                std::string text = Trim(seq->ToText());
                if (text.starts_with('[')) text.erase(0, 1);
                if (text.ends_with(']')) text.pop_back();
                texts = Split(text, ',');
            }
            for (const std::string& text : texts) {
                // A view into text, which outlives it; trimming moves only the view's ends.
                std::string_view part = TrimView(text);
                while (!part.empty() && (part.front() == '"' || part.front() == ' ')) part.remove_prefix(1);
                while (!part.empty() && (part.back() == '"' || part.back() == ' ')) part.remove_suffix(1);
                const std::optional<int> key = ParseInt(part);
                // The key must be tested for presence before it is read, and known is consulted
                // only for keys of 1 or more.
                if (!key || *key < 1 || (known && !known(*key))) {
                    Tell(problems, "roulette/box/seq", Format("\"{0}\" is not a costume's key", part));
                }
            }
        }
    }

    const Json* complete = Tree::Child(roulette, "complete");
    if (IsMapOrNone(complete, "roulette/complete", problems)) {
        if (const Json* on = Tree::Child(complete, "on"); on && !on->IsBool()) {
            // The switch is compared as text, so the number 1 and the texts "1" and " TRUE " pass,
            // while "yes" is told.
            const std::string text = ToLower(Trim(on->ToText()));
            if (text != "1" && text != "true" && text != "0" && text != "false") {
                Tell(problems, "roulette/complete/on", "it is true or false: anything else is off");
            }
        }
        CheckPositive(complete, "dia", "roulette/complete", problems);
        std::int64_t dia = 0;
        // Uses TryLong rather than Long because CheckPositive above has already told an unreadable
        // dia.
        if (Tree::TryLong(complete, "dia", dia) && dia > Tree::kCompleteDiaMax) {
            Tell(problems, "roulette/complete/dia", Format("{0} is read as {1}", dia, Tree::kCompleteDiaMax));
        }
        CheckPositive(complete, "endMs", "roulette/complete", problems);
    }
}

}  // namespace

// The pointer leads into the tree itself, so it holds only while the tree lives unchanged. Any
// node that is neither a map nor a list has no children, which lets callers chain lookups without
// checking each step.
const Json* MarketRewardsTree::Child(const Json* node, std::string_view name) {
    if (!node) return nullptr;
    if (node->IsObject()) {
        const Json* found = node->Find(name);
        return found && !found->IsNull() ? found : nullptr;
    }
    if (node->IsArray()) {
        const std::optional<int> index = ParseInt(name);
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one.
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= node->Size()) return nullptr;
        const Json& item = (*node)[static_cast<std::size_t>(*index)];
        return item.IsNull() ? nullptr : &item;
    }
    return nullptr;
}

bool MarketRewardsTree::TryLong(const Json* node, std::string_view field, std::int64_t& value) {
    // Cleared first, so a failed read leaves 0 and not the caller's earlier value. A caller with a
    // default of its own has to apply it when this returns false.
    value = 0;
    const Json* child = Child(node, field);
    if (!child) return false;
    const std::optional<std::int64_t> number = Tolerant::Int64(*child);
    if (!number) return false;
    value = *number;
    return true;
}

bool MarketRewardsTree::TryDouble(const Json* node, std::string_view field, double& value) {
    value = 0;
    const Json* child = Child(node, field);
    if (!child) return false;
    const std::optional<double> number = Tolerant::Double(*child);
    if (!number) return false;
    value = *number;
    return true;
}

void CheckHellMarketRewards(const Json& value, std::vector<std::string>* problems, const KnownKey& known) {
    if (!value.IsObject()) return;
    const Json* root = &value;
    double goldMul = 0;
    if (Tree::Child(root, "goldMul")) {
        // TryDouble comes first, so goldMul is compared only after it was read. A multiplier above
        // the maximum is told with the value that it is read as.
        if (!Tree::TryDouble(root, "goldMul", goldMul) || goldMul <= 0) {
            Tell(problems, "goldMul", "it is a number above 0");
        } else if (goldMul > Tree::kGoldMulMax) {
            Tell(problems, "goldMul", Format("{0} is read as {1}", goldMul, Tree::kGoldMulMax));
        }
    }
    CheckRoulette(Tree::Child(root, "roulette"), problems, known);

    const Json* dice = Tree::Child(root, "dice");
    if (IsMapOrNone(dice, "dice", problems)) {
        EachChild(Tree::Child(dice, "cells"), [&](const std::string& name, const Json& cell) {
            CheckReward(cell, "dice/cells/" + name, problems, known);
        });
        if (const Json* goal = Tree::Child(dice, "goal")) {
            CheckReward(*goal, "dice/goal", problems, known);
            // If the goal is no map, CheckReward has told it, and this finds no laps and stays
            // silent.
            CheckPositive(goal, "laps", "dice/goal", problems);
        }
    }

    const Json* bingo = Tree::Child(root, "bingo");
    if (IsMapOrNone(bingo, "bingo", problems)) {
        EachChild(Tree::Child(bingo, "lines"), [&](const std::string& name, const Json& line) {
            const std::string where = "bingo/lines/" + name;
            // The test for an empty name guards name[0]. "w1" and "d2" pass, "x1" is told, and so
            // is each item of a list, whose names are plain indexes.
            if (name.empty() || (name[0] != 'w' && name[0] != 'h' && name[0] != 'd') || !ParseInt(name.substr(1))) {
                Tell(problems, where, "a line is named w, h or d and its number, as w1");
                // Leaves this line only: its reward is not checked under a name that is not a
                // line's, and the walk goes on with the next.
                return;
            }
            CheckReward(line, where, problems, known);
        });
        EachChild(Tree::Child(bingo, "goals"), [&](const std::string& name, const Json& goal) {
            const std::string where = "bingo/goals/" + name;
            CheckReward(goal, where, problems, known);
            // Here "lines" is the goal's count, not the map of lines checked above.
            CheckPositive(&goal, "lines", where, problems);
        });
    }
}

}  // namespace vorlane
