/*
 * Checks that Seam hands callers the server that registered last for an interface, and null once
 * that server is destroyed. The server is a behaviour that registers itself from Awake, so adding
 * the component is enough.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "framework/Seam.h"

namespace {

class Greeting {
public:
    virtual ~Greeting() = default;
    virtual int Word() const = 0;
};

class Greeter : public engine::Behaviour, public Greeting {
public:
    int word = 1;
    void Awake() override { Seam<Greeting>::Serve(this); }
    int Word() const override { return word; }
};

TEST(Seam, CallersReachTheLatestServerUntilItIsDestroyed) {
    engine::Runtime::Get().Reset();
    EXPECT_EQ(Seam<Greeting>::Get(), nullptr);
    Greeter* first = engine::Node::Create("First")->AddComponent<Greeter>();
    ASSERT_EQ(Seam<Greeting>::Get(), first);
    Greeter* second = engine::Node::Create("Second")->AddComponent<Greeter>();
    second->word = 2;
    EXPECT_EQ(Seam<Greeting>::Get()->Word(), 2);
    engine::Object::Destroy(second->node());
    engine::Runtime::Step(0.1f);
    // The first greeter is still alive here, so the seam does not fall back to an earlier server.
    EXPECT_EQ(Seam<Greeting>::Get(), nullptr);  // a destroyed server never answers
    engine::Runtime::Get().Reset();
}

}  // namespace
