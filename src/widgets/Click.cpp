/*
 * Runs click bindings and keeps one static table of the components whose lists have held a click
 * for a given owner and handler. Lists with a carrier report clicks as they are added or copied,
 * and Carriers answers from the table. Destroyed carriers leave it when a new one joins their
 * entry, on a lookup or in an occasional sweep.
 */
#include "widgets/Click.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace vorlane {
namespace {

/// An owner's id and its handler's hash: two handlers that share a hash only give their callers more to check.
std::uint64_t KeyOf(int owner, std::string_view handler) {
    // The owner fills the upper 32 bits, so two owners never share a key: owner 5 with low hash
    // bits 0x1234 gives 0x500001234.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(owner)) << 32) |
           static_cast<std::uint32_t>(std::hash<std::string_view>{}(handler));
}

struct Entry {
    Ref<Component> owner;
    std::vector<Ref<Component>> carriers;
};

struct Index {
    std::unordered_map<std::uint64_t, Entry> entries;
    std::size_t notesSinceSweep = 0;

    /// Drops what has been destroyed once the notes since the last sweep outnumber the entries, so that the work
    /// stays in proportion to the notes and the table to what lives.
    void SweepWhenDue() {
        // With 300 entries every 1024th note sweeps, with 5000 every 5000th.
        if (++notesSinceSweep < std::max<std::size_t>(1024, entries.size())) return;
        notesSinceSweep = 0;
        for (auto it = entries.begin(); it != entries.end();) {
            Entry& entry = it->second;
            std::erase_if(entry.carriers, [](const Ref<Component>& carrier) { return !carrier; });
            it = !entry.owner || entry.carriers.empty() ? entries.erase(it) : std::next(it);
        }
    }
};

Index& TheIndex() {
    static Index index;
    return index;
}

}  // namespace

void Click::Invoke(Ref<Node> source) const {
    // An id of 0 means that no owner was ever bound, as with a nameless handler, which still runs.
    const bool ownerIsGone = owner.Id() != 0 && !owner;
    if (call && !ownerIsGone) call(source);
}

ClickArgument Click::Argument(Ref<Node> source) const {
    if (passes == Passes::Source) return source;
    if (passes == Passes::SiblingIndex) return static_cast<std::int64_t>(source->SiblingIndex());
    return argument;
}

ClickList::ClickList(const ClickList& other) : clicks(other.clicks), carrier(other.carrier) {
    NoteAll();
}

ClickList& ClickList::operator=(const ClickList& other) {
    if (this != &other) {
        clicks = other.clicks;
        NoteAll();
    }
    return *this;
}

void ClickList::NoteAll() const {
    if (carrier.Id() == 0) return;
    for (const Click& click : clicks) ClickIndex::Note(click, carrier);
}

void ClickList::Set(Click click) {
    Clear();
    Add(std::move(click));
}

void ClickList::Add(Click click) {
    if (!click) return;
    // Must come before the push, which moves the click away.
    if (carrier.Id() != 0) ClickIndex::Note(click, carrier);
    clicks.push_back(std::move(click));
}

void ClickIndex::Note(const Click& click, const Ref<Component>& carrier) {
    if (click.owner.Id() == 0 || click.handler.empty()) return;
    Index& index = TheIndex();
    Entry& entry = index.entries[KeyOf(click.owner.Id(), click.handler)];
    if (entry.owner.Id() != click.owner.Id()) entry = Entry{click.owner, {}};
    std::vector<Ref<Component>>& carriers = entry.carriers;
    if (std::ranges::find(carriers, carrier) == carriers.end()) {
        std::erase_if(carriers, [](const Ref<Component>& each) { return !each; });
        carriers.push_back(carrier);
    }
    // Comes last, since a sweep may erase entries and leave the references above dangling.
    index.SweepWhenDue();
}

std::vector<Ref<Component>> ClickIndex::Carriers(const Ref<Component>& owner, std::string_view handler) {
    Index& index = TheIndex();
    const auto found = index.entries.find(KeyOf(owner.Id(), handler));
    if (found == index.entries.end() || found->second.owner.Id() != owner.Id()) return {};
    std::vector<Ref<Component>>& carriers = found->second.carriers;
    std::erase_if(carriers, [](const Ref<Component>& each) { return !each; });
    return carriers;
}

std::size_t ClickIndex::Size() {
    return TheIndex().entries.size();
}

void ClickList::Invoke(Ref<Node> source) const {
    // Loops over a copy: a handler added during the call waits for the next one, and one removed
    // still runs in this one unless its owner is gone.
    for (const Click& click : std::vector(clicks)) click.Invoke(source);
}

}  // namespace vorlane
