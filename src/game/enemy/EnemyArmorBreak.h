#pragma once
// The armour of an armoured enemy: pieces (kinematic child bodies) that break off as its health
// drops. Thresholds 66 %, 50 % and 33 % each fire once per enemy; which pieces fall at which one
// depends on the type (Armor2: axe at 66 %, helmet at 33 %; Armor1: helmet at 50 %; Armor3: the
// shield pieces at 50 %). A broken piece falls free, then shrinks and is destroyed.
// Limitations: the shrink needs a TweenManager (TweenManager::Current); without one the piece is
// destroyed after ArmorLiveTime + 1 s without shrinking.
#include <memory>
#include <vector>

#include "data/config/EnemyTypes.h"
#include "data/config/GameConfigAsset.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::RP::Enemy::SceneComponents {

class EnemyArmorBreak : public Engine::Component {
public:
    std::shared_ptr<Data::GameConfigAsset> _config;
    Data::EnemyTypes _type = Data::EnemyTypes::Simple;
    Engine::Ref<Engine::Rigidbody> _helmet;
    Engine::Ref<Engine::Rigidbody> _axe;
    std::vector<Engine::Ref<Engine::Rigidbody>> _shield;

    // Breaks off the pieces whose thresholds the fraction of health left has reached.
    void TryBreak(float hpPercentLeft);
    // Unparents the piece, lets it fall with a small upward push, then shrinks and destroys it.
    void DetachArmor(Engine::Rigidbody* piece);

private:
    bool _is50Break = false;
    bool _is66Break = false;
    bool _is33Break = false;
};

} // namespace Modules::RP::Enemy::SceneComponents
