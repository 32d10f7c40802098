#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace vorlane {

class Component;

/// The members of other screens that automated play reads and calls by name: their busy flags, daily limits and a
/// few operations. Each screen's entries are written beside one another in AiScreenMembers.cpp, so that a renamed
/// member is one line to mend, and a member that is not listed reads as absent.
///
/// The table is the same for every run of the game, and lasts for the process.
class AiMembers {
public:
    using Reader = std::function<std::any(const Component&)>;
    using Caller = std::function<std::any(Component&, const std::vector<std::any>&)>;
    using StaticReader = std::function<std::any()>;

    template <class T, class Read>
    static void AddField(std::string name, Read read) {
        AddField(typeid(T), std::move(name),
                 [read](const Component& target) { return std::any(read(static_cast<const T&>(target))); });
    }
    template <class T, class Invoke>
    static void AddMethod(std::string name, Invoke invoke) {
        AddMethod(typeid(T), std::move(name), [invoke](Component& target, const std::vector<std::any>& args) {
            return invoke(static_cast<T&>(target), args);
        });
    }
    static void AddStatic(std::string type, std::string name, StaticReader read);

    /// Looked up on the object's own class; null when that class has no such member.
    static const Reader* FindField(const Component& target, std::string_view name);
    static const Caller* FindMethod(const Component& target, std::string_view name);
    static const StaticReader* FindStatic(std::string_view type, std::string_view name);

private:
    static void AddField(std::type_index type, std::string name, Reader read);
    static void AddMethod(std::type_index type, std::string name, Caller call);
    static void RegisterScreens();  // AiScreenMembers.cpp
};

}  // namespace vorlane
