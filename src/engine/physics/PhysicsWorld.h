#pragma once

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"

#include <memory>

class b2World;

namespace Engine {

class Collider2D;
class Rigidbody2D;

/// Result of a raycast; `collider` is null when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0; ///< world units from the origin
    explicit operator bool() const { return collider != nullptr; }
};

/// A scene's physics world (scene.GetFeature<PhysicsWorld>()). Made when the first
/// collider or body of the scene is enabled; configured from content/settings.json.
///
/// Once per fixed step the frame loop calls StepScene, which: applies what code did to
/// transforms, layers and colliders since the last step; steps the simulation; writes
/// body poses back to transforms; then delivers the contact begins and ends of the step.
/// Callbacks never run inside the simulation, so a handler may create, move, disable or
/// destroy objects; what it changes takes effect at once for contacts it ends, at the
/// next step for the rest. Main thread only.
class PhysicsWorld final : public SceneFeature {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// One fixed step of `scene`'s world (seconds, scaled). Costs nothing for a scene
    /// without physics objects; dt <= 0 (paused) does nothing.
    static void StepScene(Scene& scene, float dt);
    void Step(float dt);

    Scene& GetScene() const { return _scene; }
    const PhysicsSettings& Config() const { return _settings; }
    void SetGravity(Vector2 gravity);
    void SetQueriesHitTriggers(bool hit) { _settings.queriesHitTriggers = hit; }
    /// Changes the collision matrix for this world; pairs already touching end at the next step.
    void SetLayersCollide(int a, int b, bool collide);

    /// A collider overlapping the circle (centre and radius in world units) on a layer
    /// of `mask`, or null. When several overlap, any of them may come back. A radius of 0
    /// tests the point; a negative or non-finite one throws std::invalid_argument.
    Collider2D* OverlapCircle(Vector2 centre, float radius, LayerMask mask = LayerMask::All()) const;
    /// found[i] = what OverlapCircle(centres[i], radius, mask) finds, for `count` circles
    /// asked at once (cheaper than one by one).
    void OverlapCircles(const Vector2* centres, int count, float radius, Collider2D** found,
                        LayerMask mask = LayerMask::All()) const;
    /// Writes up to `size` distinct overlapping colliders into `results`; returns how
    /// many. Allocates nothing.
    int OverlapCircleNonAlloc(Vector2 centre, float radius, Collider2D** results, int size,
                              LayerMask mask = LayerMask::All()) const;
    /// The nearest collider on `mask` hit by the ray within `distance`.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                         LayerMask mask = LayerMask::All()) const;

    /// The world Physics2D's queries use: the one stepped last (or made active); when it
    /// goes, the newest remaining world.
    static PhysicsWorld* Active();
    void MakeActive();

    /// Seconds the last Step spent inside the simulation itself, by its own clock (no
    /// clock reads of ours): what is left of a frame is the game's share of it.
    double LastSimulationSeconds() const;
    /// Steps taken so far: what code moved after the last one is not in the world's
    /// answers until the count moves on.
    std::uint64_t StepCount() const;
    /// The simulation itself, read-only: for benchmarks and tools that copy its bodies
    /// and shapes (fixtures carry their Collider2D as user data).
    const b2World& Simulation() const;

    int BodyCount() const;
    int ColliderCount() const;
    /// Touching collider pairs (as callbacks saw them).
    int ContactPairCount() const;

    struct Impl;

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void WakeAround(Collider2D& c);
    void MarkDirty(Rigidbody2D& rb);
    /// Marks the colliders and bodies on `t` and below it that `changes` (WatchedChange) affect.
    void MarkMoved(const Transform& t, std::uint8_t changes);
    /// Whether the write-back looks at it (a step moves only non-static bodies).
    void ListMoving(Rigidbody2D& rb);
    /// Delivers pending contact begins and ends (re-entrant calls queue).
    void Flush();

    // The phases of Step, in order (PhysicsWorldStep.cpp).
    void MakeHeadroom(Impl& I);
    void RemoveDestroyed();
    void TakeMoves();
    void SyncColliders();
    void SyncBodies(float dt);
    void WritePoses();

    Scene& _scene;
    PhysicsSettings _settings;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
