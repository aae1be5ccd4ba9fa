// The circular list's operations keep the ring closed, and its failures carry their exact texts.

#include <gtest/gtest.h>

#include <vector>

#include "slicing/IndexVector.h"
#include "slicing/LinkedLoop.h"

using namespace Gorvane::ObjectSlicer;

namespace {

// Takes exactly size steps from first, because a ring has no null to stop at. On an empty list the
// loop body never runs, so the null first is not read. A list whose size disagrees with its nodes
// gives too few or repeated values here.
std::vector<int> Forward(const LinkedLoop<int>& list) {
    std::vector<int> out;
    LoopNode<int>* n = list.first;
    for (int i = 0; i < list.size; ++i, n = n->next) out.push_back(n->value);
    return out;
}

/// The ring is closed both ways and every node names its list.
void ExpectRing(const LinkedLoop<int>& list) {
    // An empty list has null at both ends. The early return is needed because the checks below
    // read through first and last.
    if (list.size == 0) {
        EXPECT_EQ(list.first, nullptr);
        EXPECT_EQ(list.last, nullptr);
        return;
    }
    EXPECT_EQ(list.last->next, list.first);
    EXPECT_EQ(list.first->previous, list.last);
    LoopNode<int>* n = list.first;
    // Each node must be the previous of its own next. In a list of one, both links lead back to
    // the node itself, so the same check holds.
    for (int i = 0; i < list.size; ++i, n = n->next) {
        EXPECT_EQ(n->list, &list);
        EXPECT_EQ(n->next->previous, n);
    }
    // After size steps the walk must be back at the start: with size 3 it goes first, second,
    // third, first. A size one short of the ring would stop on the last node and fail here.
    EXPECT_EQ(n, list.first);
}

// One row of the table. build gets a list that is already constructed and empty, and a lambda
// without captures converts to this plain function pointer. expected gives both the values in
// order and the size.
struct ListCase {
    const char* name;
    void (*build)(LinkedLoop<int>&);
    std::vector<int> expected;
};

const ListCase LIST_CASES[] = {
    {"one AddLast links the node to itself", [](LinkedLoop<int>& l) { l.AddLast(1); }, {1}},
    {"AddLast appends",
     [](LinkedLoop<int>& l) {
         l.AddLast(1);
         l.AddLast(2);
         l.AddLast(3);
     },
     {1, 2, 3}},
    {"AddFirst prepends",
     [](LinkedLoop<int>& l) {
         l.AddLast(2);
         l.AddFirst(1);
         l.AddFirst(0);
     },
     {0, 1, 2}},
    {"InsertAfter the last node makes a new last",
     [](LinkedLoop<int>& l) {
         l.AddLast(1);
         l.InsertAfter(l.last, 2);
     },
     {1, 2}},
    {"InsertAfter inside keeps the order",
     [](LinkedLoop<int>& l) {
         l.AddLast(1);
         l.AddLast(3);
         l.InsertAfter(l.first, 2);
     },
     {1, 2, 3}},
    {"Remove of the first moves first on",
     [](LinkedLoop<int>& l) {
         l.AddLast(1);
         l.AddLast(2);
         l.AddLast(3);
         l.first->Remove();
     },
     {2, 3}},
    {"Remove of the last moves last back",
     [](LinkedLoop<int>& l) {
         l.AddLast(1);
         l.AddLast(2);
         l.AddLast(3);
         l.last->Remove();
     },
     {1, 2}},
};

class ListOperations : public ::testing::TestWithParam<ListCase> {};

// The pool is declared before the list built on it, so it is destroyed after the list.
TEST_P(ListOperations, KeepTheRingClosed) {
    LoopPool<int> pool;
    LinkedLoop<int> list(pool);
    GetParam().build(list);
    EXPECT_EQ(Forward(list), GetParam().expected);
    EXPECT_EQ(list.size, int(GetParam().expected.size()));
    ExpectRing(list);
}

// Tests are named by index because the row names contain spaces, which GoogleTest does not accept
// in parameter names.
INSTANTIATE_TEST_SUITE_P(Table, ListOperations, ::testing::ValuesIn(LIST_CASES),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LinkedLoop, ListConstructorAppendsInOrder) {
    LoopPool<int> pool;
    LinkedLoop<int> list(pool, {4, 5, 6});
    EXPECT_EQ(Forward(list), (std::vector<int>{4, 5, 6}));
    ExpectRing(list);
    EXPECT_EQ(list.ToString(), "Size: 3");
    EXPECT_EQ(list.first->ToString(), "Node: 4");
}

TEST(LinkedLoop, RemovingTheOnlyNodeEmptiesTheListAndUnlinksTheNode) {
    LoopPool<int> pool;
    LinkedLoop<int> list(pool);
    LoopNode<int>* node = list.AddLast(7);
    // Taking out the only node clears its links and its list pointer. A node taken from a longer
    // list keeps all three, as the next test shows.
    node->Remove();
    EXPECT_EQ(list.size, 0);
    ExpectRing(list);
    EXPECT_EQ(node->list, nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->previous, nullptr);
}

TEST(LinkedLoop, ARemovedNodeKeepsItsNextSoAWalkCanGoOn) {
    LoopPool<int> pool;
    LinkedLoop<int> list(pool, {1, 2, 3});
    LoopNode<int>* middle = list.first->next;
    // Only the neighbours' links change: 1 and 3 now point at each other, while the removed 2
    // still points at both. A loop may therefore remove the node it stands on and then step to its
    // next.
    middle->Remove();
    EXPECT_EQ(middle->next->value, 3);
    EXPECT_EQ(middle->previous->value, 1);
    EXPECT_EQ(middle->list, &list);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3}));
    ExpectRing(list);
}

TEST(LinkedLoop, ConcatWithAnEmptyListReturnsTheOtherListItself) {
    LoopPool<int> pool;
    LinkedLoop<int> a(pool, {1, 2});
    LinkedLoop<int> empty(pool);
    // Whichever side is empty, the same pointer comes back and no new list is made. A caller must
    // not take the result for a separate list.
    EXPECT_EQ(LinkedLoop<int>::ConcatList(&a, &empty), &a);
    EXPECT_EQ(LinkedLoop<int>::ConcatList(&empty, &a), &a);
    EXPECT_EQ(Forward(a), (std::vector<int>{1, 2}));
}

TEST(LinkedLoop, ConcatOfTwoListsMakesANewListAndEmptiesBoth) {
    LoopPool<int> pool;
    LinkedLoop<int> a(pool, {1, 2});
    LinkedLoop<int> b(pool, {3, 4, 5});
    LinkedLoop<int>* joined = LinkedLoop<int>::ConcatList(&a, &b);
    ASSERT_NE(joined, &a);
    ASSERT_NE(joined, &b);
    EXPECT_EQ(Forward(*joined), (std::vector<int>{1, 2, 3, 4, 5}));
    ExpectRing(*joined);
    // The nodes now belong to the joined list, so both sources must read as empty, with null ends,
    // and not keep links into it.
    EXPECT_EQ(a.size, 0);
    EXPECT_EQ(b.size, 0);
    ExpectRing(a);
    ExpectRing(b);
}

TEST(LinkedLoop, JoinKeepsTheLongerListAndMovesTheShorterOnesNodes) {
    struct Case {
        std::vector<int> a, b;
    };
    // The rows cover the second list longer, the first longer, a tie, and each side empty.
    for (const Case& c : {Case{{1, 2}, {3, 4, 5}}, Case{{1, 2, 3}, {4}}, Case{{1}, {2}},
                          Case{{}, {1, 2}}, Case{{1, 2}, {}}}) {
        LoopPool<int> pool;
        LinkedLoop<int> a(pool, c.a);
        LinkedLoop<int> b(pool, c.b);
        LinkedLoop<int>* joined = LinkedLoop<int>::Join(&a, &b);
        // The order expected is a's values and then b's, whichever list survives. For {1, 2} and
        // {3, 4, 5} the result is b, so a's nodes have to go in front of b's.
        std::vector<int> all = c.a;
        all.insert(all.end(), c.b.begin(), c.b.end());
        // A tie goes to a: for {1} and {2} the test is 1 >= 1, so a is returned.
        EXPECT_EQ(joined, c.a.size() >= c.b.size() ? &a : &b);
        EXPECT_EQ(Forward(*joined), all);
        ExpectRing(*joined);
        LinkedLoop<int>& other = joined == &a ? b : a;
        EXPECT_EQ(other.size, 0);
        // Every node names the list that holds it, so removing one still updates that list.
        joined->last->Remove();
        all.pop_back();
        EXPECT_EQ(Forward(*joined), all);
    }
}

TEST(LinkedLoop, InsertAfterMovesAWholeRingIntoTheList) {
    LoopPool<int> pool;
    LinkedLoop<int> outer(pool, {1, 2, 3});
    LinkedLoop<int> hole(pool, {10, 11, 12});
    // Move the ring starting at 11 (11, 12, 10) right after 1.
    outer.InsertAfter(outer.first, hole.first->next, hole.first);
    // The chain runs from 11 to 10, the node just before 11 in the ring, so it passes the wrap
    // from 12 to 10 and covers the whole list. The 10 is then linked on to 2.
    EXPECT_EQ(Forward(outer), (std::vector<int>{1, 11, 12, 10, 2, 3}));
    ExpectRing(outer);
    EXPECT_EQ(hole.size, 0);
    ExpectRing(hole);
}

TEST(LinkedLoop, InsertAfterTheLastNodeMakesTheChainsEndTheLast) {
    LoopPool<int> pool;
    LinkedLoop<int> outer(pool, {1, 2});
    LinkedLoop<int> other(pool, {8, 9});
    outer.InsertAfter(outer.last, other.first, other.last);
    EXPECT_EQ(Forward(outer), (std::vector<int>{1, 2, 8, 9}));
    // The list's last was 2 and must move to the chain's end, 9, whose next then closes the ring
    // at 1.
    EXPECT_EQ(outer.last->value, 9);
    ExpectRing(outer);
}

TEST(LinkedLoop, InsertAfterWithPartOfTheSourceListFailsWithItsText) {
    LoopPool<int> pool;
    LinkedLoop<int> outer(pool, {1, 2});
    LinkedLoop<int> other(pool, {7, 8, 9});
    try {
        // The chain 7, 8 would leave 9 behind in the source list. Only a whole ring may be moved,
        // so the call must throw.
        outer.InsertAfter(outer.first, other.first, other.first->next);
        FAIL() << "expected an invalid-operation error";
    } catch (const InvalidOperationError& e) {
        // The text is compared character by character, so its exact spelling is part of what
        // callers can rely on.
        EXPECT_STREQ(e.what(), "Not full utilization is not supportet now.");
    }
}

TEST(LinkedLoop, APoolReusesItsStorageAfterReset) {
    LoopPool<int> pool;
    LoopNode<int>* firstRound = nullptr;
    for (int round = 0; round < 3; ++round) {
        pool.Reset();
        LinkedLoop<int>* list = pool.NewList();
        for (int i = 0; i < 1000; ++i) list->AddLast(i);
        // The address from the first round is kept and compared in later rounds. Reset must hand
        // out the same nodes again, so pointers taken before a Reset must not be used as the old
        // list afterwards.
        if (round == 0) firstRound = list->first;
        EXPECT_EQ(list->first, firstRound);  // same storage every round
        EXPECT_EQ(list->size, 1000);
        ExpectRing(*list);
    }
}

TEST(LinkedLoop, AListFromValuesIsTheListThatAddLastMakes) {
    // Lengths across the pool's chunks of nodes, in a pool already partly used.
    LoopPool<int> pool;
    std::vector<int> values;
    for (int count : {0, 1, 2, 3, 255, 256, 257, 600}) {
        values.resize(std::size_t(count));
        // The values differ between lengths: count 3 gives 3000, 3001, 3002 and count 2 gives
        // 2000, 2001. A node left over from an earlier list would show up as a wrong value.
        for (int i = 0; i < count; ++i) values[std::size_t(i)] = count * 1000 + i;
        LinkedLoop<int>* plain = pool.NewList();
        for (int v : values) plain->AddLast(v);
        LinkedLoop<int>* list = pool.NewList(values.data(), count);
        EXPECT_EQ(list->size, count);
        EXPECT_EQ(Forward(*list), values) << count;
        ExpectRing(*list);
        EXPECT_NE(list, plain);
        // For count 0 this puts the first node into an empty list, so both ends must be set.
        list->AddFirst(-1);  // and it goes on as any list
        EXPECT_EQ(Forward(*list).front(), -1);
        ExpectRing(*list);
    }
}

TEST(LinkedLoop, ManyListsFromFlatChainsAreTheListsThatNewListMakes) {
    // Chains of every short length, empty ones, and long ones across the chunks of nodes, taken
    // twice into the same list vector, the second time after single lists and a reset.
    std::vector<int> values, starts{0};
    for (int count : {3, 0, 1, 2, 3, 3, 255, 0, 256, 2, 257, 600, 1}) {
        // Chain c occupies values from starts[c] up to, but not including, starts[c + 1]. Counts
        // 3, 0, 1 give starts 0, 3, 3, 4, so an empty chain is two equal starts. The thousands in
        // a value tell which chain it came from.
        for (int i = 0; i < count; ++i) values.push_back(int(starts.size()) * 1000 + i);
        starts.push_back(int(values.size()));
    }
    const std::size_t chains = starts.size() - 1;
    LoopPool<int> pool;
    std::vector<LinkedLoop<int>*> lists;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            pool.Reset();
            pool.NewList(values.data(), 5);
            pool.NewList();
        }
        // The vector is not cleared between rounds and NewLists appends to it, so the second
        // round's lists begin at index 13. The first round's entries are not read again, since
        // Reset reuses their storage.
        const std::size_t before = lists.size();
        pool.NewLists(values.data(), starts.data(), chains, lists);
        ASSERT_EQ(lists.size(), before + chains);
        for (std::size_t c = 0; c < chains; ++c) {
            LinkedLoop<int>& list = *lists[before + c];
            const std::vector<int> expected(values.begin() + starts[c],
                                            values.begin() + starts[c + 1]);
            EXPECT_EQ(list.size, int(expected.size())) << "round " << round << " chain " << c;
            EXPECT_EQ(Forward(list), expected) << "round " << round << " chain " << c;
            ExpectRing(list);
        }
        // The lists are distinct and go on as any list.
        lists[before]->AddLast(-1);
        EXPECT_EQ(Forward(*lists[before]).back(), -1);
        // The neighbouring chain is an empty one, so it would show if growing the first list had
        // touched the list beside it.
        EXPECT_EQ(lists[before + 1]->size, 0);
        ExpectRing(*lists[before + 1]);
    }
}

TEST(IndexVector, DirectionMattersForEqualityAndHash) {
    EXPECT_NE(IndexVector(1, 2), IndexVector(2, 1));
    EXPECT_EQ(IndexVector(1, 2), IndexVector(1, 2));
    EXPECT_EQ(IndexVector(1, 2).Hash(), IndexVector(1, 2).Hash());
    // Equal hashes for unequal values are normally allowed, but this pair must differ. A symmetric
    // mix such as a plain sum would give 3 for both and fail.
    EXPECT_NE(IndexVector(1, 2).Hash(), IndexVector(2, 1).Hash());
    EXPECT_EQ(IndexVector(3, 7).ToString(), "(3 -> 7)");
}

}  // namespace
