#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "level/LevelData.h"

namespace Engine {
class Label;
}

namespace Gameplay::Game::View {

/// Shows the name of the level being played.
class LevelNameTmp : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &LevelNameTmp::Construct); }
    void Construct(const LevelData& levelData);

    // Content.
    Engine::Label* levelNameTxt_ = nullptr;
};

} // namespace Gameplay::Game::View
