#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Multicast.h"

namespace {

struct Receiver {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void A(int) { calls->push_back(name + ".A"); }
    void B(int) { calls->push_back(name + ".B"); }
};

// Removing several entries outside a call used to compact after each erase while the loop
// index went on, so every other entry survived (holding a receiver that may be gone).
TEST(Multicast, ClearAndRemoveAllDropEveryMatchingEntry) {
    std::vector<std::string> calls;
    Receiver x{&calls, "x"}, y{&calls, "y"};

    core::Multicast<int> m;
    const auto fill = [&] {
        m.Clear();
        m.Add(&x, &Receiver::A);
        m.Add(&x, &Receiver::B);
        m.Add(&y, &Receiver::A);
        m.Add(&x, &Receiver::A);  // a repeat: ignored
        m.Add(&y, &Receiver::B);
        m.Add(&x, static_cast<const void*>(&calls), [&](int) { calls.push_back("x.fn"); });
    };

    fill();
    ASSERT_EQ(m.size(), 5u);
    m.Clear();
    m.Invoke(0);
    EXPECT_TRUE(m.empty());
    EXPECT_TRUE(calls.empty());

    fill();
    calls.clear();
    m.RemoveAll(&x);
    m.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"y.A", "y.B"}));

    // The same from inside a call: the running call still skips what was removed.
    calls.clear();
    Receiver z{&calls, "z"};
    m.Clear();
    m.Add(&z, &Receiver::A);
    m.Add(&y, static_cast<const void*>(&m), [&](int) { m.Clear(); });
    m.Add(&x, &Receiver::A);
    m.Add(&x, &Receiver::B);
    m.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"z.A"}));
    EXPECT_TRUE(m.empty());
}

}  // namespace
