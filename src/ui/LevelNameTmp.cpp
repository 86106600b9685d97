/*
 * Writes the level's name into a label once, when injection calls Construct; an unset label is
 * skipped, and later changes to the data are not followed.
 */
#include "ui/LevelNameTmp.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Label.h"

namespace Gameplay::Game::View {

void LevelNameTmp::Construct(const LevelData& levelData) {
    if (levelNameTxt_)
        levelNameTxt_->SetText(levelData.name);
}

ROACH_REGISTER_COMPONENT(LevelNameTmp, [](LevelNameTmp& l, Engine::FieldReader& r) {
    r.ComponentRef("levelNameTxt", l.levelNameTxt_);
});

} // namespace Gameplay::Game::View
