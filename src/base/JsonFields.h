#pragma once

/// Lists, once, the fields of a record that go to and come from JSON, in the order written:
///
///     struct TicketData {
///         int Count = 0;
///         int FreeCount = 0;
///         VORLANE_JSON_FIELDS(Count, FreeCount);
///     };
///
/// A derived record lists its base's fields too. This costs nothing to compile until a source file
/// includes "base/JsonMapping.h" and converts the record.
#define VORLANE_JSON_FIELDS(...)                \
    template <class Visitor>                    \
    auto VisitJsonFields(Visitor visit) {       \
        return visit(__VA_ARGS__);              \
    }                                           \
    template <class Visitor>                    \
    auto VisitJsonFields(Visitor visit) const { \
        return visit(__VA_ARGS__);              \
    }                                           \
    static constexpr const char* kJsonFieldList = #__VA_ARGS__
