/*
 * Keeps three process-wide tables of callables, for fields, methods and statics, keyed by class
 * and member name. The first lookup of any kind runs RegisterScreens, so that the entries are in
 * place before the search; later lookups only search.
 */
#include "game/modes/automation/AiMembers.h"

#include <map>
#include <tuple>
#include <typeinfo>

#include "engine/Component.h"

namespace vorlane {
namespace {

template <class Value>
struct Table {
    // Nodes of a std::map stay where they are, so a pointer that Lookup hands out survives later
    // insertions.
    std::map<std::tuple<std::type_index, std::string>, Value, std::less<>> entries;
};

Table<AiMembers::Reader>& Fields() {
    static Table<AiMembers::Reader> table;
    return table;
}

Table<AiMembers::Caller>& Methods() {
    static Table<AiMembers::Caller> table;
    return table;
}

// Keyed by the class name as text, since a static is read without an object to take the type from.
std::map<std::tuple<std::string, std::string>, AiMembers::StaticReader, std::less<>>& Statics() {
    static std::map<std::tuple<std::string, std::string>, AiMembers::StaticReader, std::less<>> table;
    return table;
}

/// The screens' entries, written once for the process.
void EnsureRegistered(void (*registerAll)()) {
    // The initialiser of a local static runs once, even with concurrent callers, and is tried
    // again if it threw. registerAll must not look up a member, which would re-enter it.
    static const bool kRegistered = [registerAll] {
        registerAll();
        return true;
    }();
    static_cast<void>(kRegistered);
}

template <class Value>
const Value* Lookup(Table<Value>& table, const Component& target, std::string_view name) {
    // typeid gives the object's most derived class, so an entry made for a base class is not found
    // on a derived object.
    const auto found = table.entries.find(std::make_tuple(std::type_index(typeid(target)), std::string(name)));
    return found == table.entries.end() ? nullptr : &found->second;
}

}  // namespace

void AiMembers::AddField(std::type_index type, std::string name, Reader read) {
    // A second registration under the same key replaces the first.
    Fields().entries.insert_or_assign(std::make_tuple(type, std::move(name)), std::move(read));
}

void AiMembers::AddMethod(std::type_index type, std::string name, Caller call) {
    Methods().entries.insert_or_assign(std::make_tuple(type, std::move(name)), std::move(call));
}

void AiMembers::AddStatic(std::string type, std::string name, StaticReader read) {
    Statics().insert_or_assign(std::make_tuple(std::move(type), std::move(name)), std::move(read));
}

const AiMembers::Reader* AiMembers::FindField(const Component& target, std::string_view name) {
    EnsureRegistered(&RegisterScreens);
    return Lookup(Fields(), target, name);
}

const AiMembers::Caller* AiMembers::FindMethod(const Component& target, std::string_view name) {
    EnsureRegistered(&RegisterScreens);
    return Lookup(Methods(), target, name);
}

const AiMembers::StaticReader* AiMembers::FindStatic(std::string_view type, std::string_view name) {
    EnsureRegistered(&RegisterScreens);
    const auto found = Statics().find(std::make_tuple(std::string(type), std::string(name)));
    return found == Statics().end() ? nullptr : &found->second;
}

}  // namespace vorlane
