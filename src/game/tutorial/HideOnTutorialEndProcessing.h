#pragma once
// During gameplay, once no tutorial enemy is left, hides the object of every HideOnTutorialEnd (the
// pointing arrow), every frame while that holds. On a level whose tutorial was played before there
// are no tutorial enemies, so the arrow goes in the first gameplay frame.
#include "game/enemy/Components.h"
#include "game/tutorial/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::Tutorial::Systems {

class HideOnTutorialEndProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_gamePlay)(_toHide)(_tutorialEnemies); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<Components::HideOnTutorialEnd>> _toHide;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy, Components::TutorialTag>> _tutorialEnemies;
};

} // namespace Modules::RP::Tutorial::Systems
