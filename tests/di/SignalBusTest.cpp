/*
 * Checks the signal bus: signals must be declared before use, and Fire calls the handlers before
 * it returns, in the order they subscribed. Handlers append to a list or bump a counter, and the
 * tests compare that with what should have run. Subscribe returns a token that removes the handler
 * later, even from inside a running delivery. The last test covers binding a bus into a container
 * through its installer.
 */
#include "di/SignalBus.h"
#include "di/SignalBusInstaller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Di::SignalBus;

struct WinSignal {
    int level = 0;
};
struct DeathSignal {};

TEST(SignalBus, DeliversSynchronouslyInSubscriptionOrder) {
    SignalBus bus;
    bus.DeclareSignal<WinSignal>();
    std::vector<std::string> got;
    bus.Subscribe<WinSignal>([&](const WinSignal& s) { got.push_back("a" + std::to_string(s.level)); });
    // A handler may leave out the signal parameter when it doesn't need the data.
    auto b = bus.Subscribe<WinSignal>([&] { got.push_back("b"); });
    bus.Fire(WinSignal{7});
    EXPECT_EQ(got, (std::vector<std::string>{"a7", "b"}));
    EXPECT_TRUE(bus.Unsubscribe(b));
    // A token works once: removing it again, or passing a default token, returns false and leaves
    // the other subscriber in place.
    EXPECT_FALSE(bus.Unsubscribe(b));
    EXPECT_FALSE(bus.Unsubscribe(SignalBus::Token{}));
    bus.Fire(WinSignal{1});
    EXPECT_EQ(got.back(), "a1");
    EXPECT_EQ(bus.SubscriberCount<WinSignal>(), 1);
}

TEST(SignalBus, UndeclaredSignalsAreRefusedWithTheirName) {
    SignalBus bus;
    try {
        bus.Fire(DeathSignal{});
        FAIL() << "fired an undeclared signal";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("DeathSignal"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("DeclareSignal"), std::string::npos) << e.what();
    }
    EXPECT_THROW(bus.Subscribe<DeathSignal>([] {}), std::logic_error);
}

// Changes to the subscriber list made by handlers during a delivery.
TEST(SignalBus, HandlersMayChangeSubscriptionsDuringDelivery) {
    // Subscribers: "once" (unsubscribes itself), "killer" (removes "victim"), "victim",
    // "adder" (subscribes "late" on the first fire).
    SignalBus bus;
    bus.DeclareSignal<DeathSignal>();
    std::vector<std::string> got;
    // Declared ahead of the handlers, which capture them by reference and read them during Fire,
    // after Subscribe has filled them in.
    SignalBus::Token once, victim;
    bool added = false;
    once = bus.Subscribe<DeathSignal>([&] {
        got.push_back("once");
        bus.Unsubscribe(once);
    });
    bus.Subscribe<DeathSignal>([&] {
        got.push_back("killer");
        bus.Unsubscribe(victim);
    });
    victim = bus.Subscribe<DeathSignal>([&] { got.push_back("victim"); });
    bus.Subscribe<DeathSignal>([&] {
        got.push_back("adder");
        // Without this guard each fire would add another "late" handler.
        if (!added)
            bus.Subscribe<DeathSignal>([&] { got.push_back("late"); });
        added = true;
    });
    bus.Fire(DeathSignal{});
    // The victim is removed before its turn and so is skipped, while "late" joined during this
    // delivery and waits for the next one.
    EXPECT_EQ(got, (std::vector<std::string>{"once", "killer", "adder"}));
    got.clear();
    bus.Fire(DeathSignal{});
    EXPECT_EQ(got, (std::vector<std::string>{"killer", "adder", "late"}));
}

TEST(SignalBus, AThrowingHandlerStopsThisDeliveryOnly) {
    SignalBus bus;
    bus.DeclareSignal<DeathSignal>();
    int after = 0;
    bool fail = true;
    SignalBus::Token self;
    self = bus.Subscribe<DeathSignal>([&] {
        // Unsubscribes before throwing, so the removal has to hold although the delivery is cut
        // short. The second Fire then reaches the counting handler, taking it from 0 to 1.
        bus.Unsubscribe(self);
        if (fail)
            throw std::runtime_error("handler failed");
    });
    bus.Subscribe<DeathSignal>([&] { ++after; });
    EXPECT_THROW(bus.Fire(DeathSignal{}), std::runtime_error);
    EXPECT_EQ(after, 0);
    bus.Fire(DeathSignal{});
    EXPECT_EQ(after, 1);
    EXPECT_EQ(bus.SubscriberCount<DeathSignal>(), 1);
}

TEST(SignalBus, InstallerBindsOneBusPerContainer) {
    Di::DiContainer project;
    Di::DiContainer scene(&project);
    Di::SignalBusInstaller::Install(scene);
    Di::DeclareSignal<WinSignal>(scene);
    EXPECT_TRUE(scene.Resolve<SignalBus>().IsDeclared<WinSignal>());
    EXPECT_EQ(&scene.Resolve<SignalBus>(), &scene.Resolve<SignalBus>());
    // The bus is bound in the child only; installing it there must not add a binding to the
    // parent.
    EXPECT_FALSE(project.HasBinding<SignalBus>());
}

} // namespace
