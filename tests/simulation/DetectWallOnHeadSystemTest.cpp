/*
 * Puts solids at the head probes in turn and checks the wall the player entity ends each frame
 * with.
 */
#include "HeroFixture.h"

using namespace HeroFixture;

using HeadProbe = Hero;

TEST_F(HeadProbe, UpperProbeWinsAndWallGoesWhenBothAreClear) {
    Engine::GameObject& low = scene.CreateGameObject("Low");
    Engine::GameObject& high = scene.CreateGameObject("High");
    // Each solid sits on a probe point with the other 0.4 away, so a query radius below 0.39
    // touches just one.
    const FakeQuery::Solid lowSolid{body.headDown, 0.01f, GroundLayer, &low};
    const FakeQuery::Solid highSolid{body.headUp, 0.01f, GroundLayer, &high};
    struct Case {
        std::vector<FakeQuery::Solid> solids;
        Engine::GameObject* wall;
    };
    // The empty case comes twice: first a wall has to be removed, then there is none.
    for (const Case& c : {Case{{lowSolid}, &low}, Case{{lowSolid, highSolid}, &high},
                          Case{{highSolid}, &high}, Case{{}, nullptr}, Case{{}, nullptr}}) {
        query.solids = c.solids;
        query.queries = 0;
        Frame();
        EXPECT_EQ(player->hasWall() ? player->wall().Value : nullptr, c.wall);
        EXPECT_EQ(query.queries, 3); // ground, then both head probes, every frame
    }
}
