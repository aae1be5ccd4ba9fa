/*
 * Checks the order, removal and snapshot rules of Event by letting handlers write to a local
 * vector or counter and comparing it after a raise. Member handlers reach their vector through the
 * listener object, while the free function goes through a file-level pointer that must be set
 * before it is raised.
 */
#include <gtest/gtest.h>

#include "engine/scene/Event.h"

using Engine::Event;

namespace {
struct Listener {
    std::vector<int>* out;
    int id;
    void On(int v) { out->push_back(id * 100 + v); }
};
std::vector<int>* s_out = nullptr;
void Free(int v) {
    s_out->push_back(-v);
}
}  // namespace

TEST(EventTest, HandlersRunInOrderWithDuplicatesAndRemoveTakesTheLastEqual) {
    std::vector<int> out;
    s_out = &out;
    Listener a{&out, 1}, b{&out, 2};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Add(&Free);
    e.Invoke(5);
    EXPECT_EQ(out, (std::vector<int>{105, 205, 105, -5}));
    out.clear();
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<int>{101, 201, -1})) << "the last equal entry went";
    EXPECT_TRUE(e.Remove(&Free));
    EXPECT_FALSE(e.Remove(&Free));
}

TEST(EventTest, ARaiseWorksOnASnapshot) {
    Event<> e;
    int calls = 0;
    Engine::HandlerKey second(&calls, 2);
    e.Add(Engine::HandlerKey(&calls, 1), [&] {
        ++calls;
        e.Remove(second);  // removed during the raise: still runs this time
        e.Add(Engine::HandlerKey(&calls, 3), [&] { calls += 100; });  // added: runs next time
    });
    e.Add(second, [&] { calls += 10; });
    e.Invoke();
    // The first handler adds 1 and the second, though removed meanwhile, adds 10. Running the
    // handler added during the raise would have given 111.
    EXPECT_EQ(calls, 11);
}

TEST(EventTest, AnEmptyEventDoesNothing) {
    Event<int> e;
    EXPECT_TRUE(e.IsEmpty());
    e.Invoke(1);
    EXPECT_FALSE(e.Remove(Engine::HandlerKey(&e)));
}
