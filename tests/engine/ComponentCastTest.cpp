/*
 * Compares ComponentCast with dynamic_cast over several class shapes, asking repeatedly so that
 * both the first answer and the remembered one are checked. It then goes beyond the number of
 * types the table keeps, and ends with the lookups on GameObject.
 */
#include "engine/ComponentCast.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// A second base before Component moves the Component part away from the object's
// start, so the T part sits at a different offset for each concrete type.
struct Mixin {
    // A virtual member makes the type polymorphic, which dynamic_cast needs to cross from
    // Component to Mixin.
    virtual ~Mixin() = default;
    long padding[3] = {};
};
struct Shifted : Mixin, Base {};

// Each N is a separate concrete type, so one template supplies as many types as a test wants.
template <int N> struct Many : Component {};

// Makes one object of each type Many<0>, Many<1> and so on, by folding over the index sequence.
template <std::size_t... I> std::vector<std::unique_ptr<Component>> MakeMany(std::index_sequence<I...>) {
    std::vector<std::unique_ptr<Component>> out;
    (out.push_back(std::make_unique<Many<static_cast<int>(I)>>()), ...);
    return out;
}

} // namespace

TEST(ComponentCast, GivesWhatDynamicCastGivesEveryTimeItIsAsked) {
    Derived derived;
    Shifted shifted;
    Other other;
    std::array<Component*, 3> all{&derived, &shifted, &other};
    for (int round = 0; round < 3; ++round) // the first asks fill the table, the later read it
        for (Component* c : all) {
            EXPECT_EQ(ComponentCast<Base>(c), dynamic_cast<Base*>(c));
            EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c));
            EXPECT_EQ(ComponentCast<Mixin>(c), dynamic_cast<Mixin*>(c)); // a cross-cast
            EXPECT_EQ(ComponentCast<Other>(static_cast<const Component*>(c)), dynamic_cast<const Other*>(c));
        }
    // A null pointer has no type to look up, so it must come back as null.
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCast, MoreConcreteTypesThanItsTableKeepsStillCastRight) {
    // 600 types are meant to overfill the table. A type without a place there must still get the
    // right answer, both null and non-null.
    auto many = MakeMany(std::make_index_sequence<600>{});
    Derived derived;
    for (int round = 0; round < 2; ++round) {
        for (auto& c : many) {
            EXPECT_EQ(ComponentCast<Base>(c.get()), nullptr);
            EXPECT_EQ(ComponentCast<Many<7>>(c.get()), dynamic_cast<Many<7>*>(c.get()));
        }
        // Asked again after the flood of other types, an ordinary cast must still succeed.
        EXPECT_EQ(ComponentCast<Base>(&derived), &derived);
    }
}

TEST(ComponentCast, ObjectLookupsFindTheirTypeAmongOthers) {
    Scene scene("cast", 0);
    GameObject& go = scene.CreateGameObject("holder");
    go.AddComponent<Other>();
    auto& shifted = go.AddComponent<Shifted>();
    auto& derived = go.AddComponent<Derived>();
    // Both Shifted and Derived are a Base; the one added first wins, and GetComponents keeps the
    // order of adding.
    EXPECT_EQ(go.GetComponent<Base>(), &shifted);
    EXPECT_EQ(go.GetComponent<Derived>(), &derived);
    EXPECT_EQ(go.GetComponents<Base>(), (std::vector<Base*>{&shifted, &derived}));
    EXPECT_EQ(go.GetComponent<Mixin>(), static_cast<Mixin*>(&shifted));
}
