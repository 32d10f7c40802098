#include "engine/internal/Roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vorlane {
namespace {

struct Member {
    int id = 0;
};

std::vector<int> Ids(Roster<Member>& roster) {
    std::vector<int> ids;
    roster.ForEach([&](Member& member) { ids.push_back(member.id); });
    return ids;
}

// Members leave from the front, the middle and the end, during a walk and outside one, some to join again: those
// that stay keep the order in which they joined, and one that left is never visited again.
TEST(Roster, ThoseThatStayKeepTheOrderTheyJoinedInWhoeverLeaves) {
    Roster<Member>& roster = Roster<Member>::Get();
    std::array<Member, 8> members{};
    std::vector<int> expected;
    for (int i = 0; i < std::ssize(members); ++i) {
        members[i].id = i;
        roster.Add(&members[i]);
        expected.push_back(i);
    }
    const auto leave = [&](int id) {
        roster.Remove(&members[id]);
        std::erase(expected, id);
    };

    const std::uint32_t before = roster.Changes();
    for (const int id : {7, 0, 4}) leave(id);
    EXPECT_EQ(Ids(roster), expected);
    EXPECT_NE(roster.Changes(), before);

    roster.Add(&members[0]);
    expected.push_back(0);
    std::vector<int> visited;
    roster.ForEach([&](Member& member) {
        visited.push_back(member.id);
        if (member.id == 1) {
            leave(5);
            leave(0);
            roster.Add(&members[5]);
            expected.push_back(5);
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 6})) << "those that left are passed by, one that joins waits";
    EXPECT_EQ(Ids(roster), expected);

    const std::uint32_t settled = roster.Changes();
    roster.Remove(&members[4]);
    EXPECT_EQ(roster.Changes(), settled) << "one that is not listed leaves nothing";
    for (const int id : std::vector<int>(expected)) leave(id);
    EXPECT_TRUE(roster.Members().empty());
}

}  // namespace
}  // namespace vorlane
