/*
 * Checks how AdsView turns an advert service's state into being shown or hidden, with FakeAds
 * bound in the container as the service. The view registers a handler, Report calls it with a new
 * readiness, and the player touching the view's trigger leads to Show. Destroying the view must
 * leave the handler map empty.
 */
#include "HazardKit.h"

#include "level/AdsView.h"
#include "services/IAdsService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Gameplay::Game::View;
using HazardKit::World;

namespace {

// An advert service the test drives: readiness by hand, reports on request.
class FakeAds : public Gameplay::Game::Services::IAdsService {
public:
    bool ready = true;
    int shows = 0;
    std::map<int, std::function<void(bool)>> readyHandlers;

    int AddShown(std::function<void()>) override { return 0; }
    void RemoveShown(int) override {}
    int AddReady(std::function<void(bool)> handler) override {
        readyHandlers[++_next] = std::move(handler);
        return _next;
    }
    void RemoveReady(int id) override { readyHandlers.erase(id); }
    void Show() override { ++shows; }
    bool IsReady() const override { return ready; }
    void Report(bool show) {
        // The loop runs over a copy, so a handler that adds or removes handlers cannot invalidate
        // it. A handler removed part-way is still called in that round.
        auto now = readyHandlers;
        for (auto& [id, h] : now)
            h(show);
    }

private:
    int _next = 0;
};

} // namespace

TEST(AdsView, FollowsReadinessAndAsksForAnAdvertWhenTouched) {
    World w;
    FakeAds ads;
    w.container.Bind<Gameplay::Game::Services::IAdsService>().FromInstance(
        static_cast<Gameplay::Game::Services::IAdsService*>(&ads));
    Engine::GameObject& tv = w.Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
        auto& o = s.CreateGameObject("Advert", parent);
        auto& box = o.AddComponent<Engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        o.AddComponent<AdsView>();
        return o;
    });
    w.Frame();
    // The fake starts ready, so the view hides, yet its handler stays registered and can bring it
    // back.
    EXPECT_FALSE(tv.ActiveSelf()) << "at start it shows itself only while no advert is ready";
    ASSERT_EQ(ads.readyHandlers.size(), 1u);
    ads.Report(true);
    EXPECT_TRUE(tv.ActiveSelf()) << "the first report sets it right";

    // The player stands on the trigger for two frames, and that counts as one touch.
    w.Player({0, 0});
    w.Frames(2);
    EXPECT_EQ(ads.shows, 1);
    ads.Report(false);
    EXPECT_FALSE(tv.ActiveSelf());

    w.scene.Destroy(tv);
    w.Frame();
    EXPECT_TRUE(ads.readyHandlers.empty()) << "it stops listening when destroyed";
}
