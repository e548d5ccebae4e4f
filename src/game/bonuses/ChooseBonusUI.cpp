/*
 * Runs a visit to the bonus screen from offer to hand-over. ShowUpgrades reads the saved bonus
 * levels, lets ChooseOffer pick the types and gives each to SetupButton, which animates the button
 * in and fills it. A button reports back through Clicked, which disables the buttons, shrinks them
 * and, after a delay, creates the round-completed state and a NewUpgradeSignal in the ECS world.
 * Init has to come first, because it stores that world.
 */
#include "game/bonuses/ChooseBonusUI.h"

#include <algorithm>

#include "data/progress/PlayerDataSerializer.h"
#include "game/upgrades/Components.h"
#include "platform/ecs/World.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"
#include "states/StateFactory.h"
#include "ui/ECSUIScreen.h"
#include "utils/ArrayExtensions.h"

namespace Modules::RP::PlayerUpgrade::UI {

using Data::PlayerDataSerializer;
using Data::PlayerUpgradeType;

void ChooseBonusUI::Init(Ecs::World& world, int screenEntity) {
    // Only the address is kept, so the world has to outlive this screen and its delayed hand-over.
    _world = &world;
    world.Get<Components::ChooseBonusUIView>(screenEntity).View = *this;
    if (auto* screen = GetSceneObject().GetComponentInParent<UICoreECS::ECSUIScreen>(true)) {
        Engine::Ref<ChooseBonusUI> self = *this;
        screen->OnShow().AddListener([self] {
            ChooseBonusUI* me = self.Get();
            if (!me) return;
            // Init has already made an offer, so the first show keeps it; each later show picks a
            // new one.
            if (me->_offerFresh)
                me->_offerFresh = false;
            else
                me->ShowUpgrades();
        });
    }
    ShowUpgrades();
    _offerFresh = true;
}

std::vector<PlayerUpgradeType>
ChooseBonusUI::ChooseOffer(int world, int wave, std::span<const int32_t> bonuses, std::size_t buttons) const {
    std::vector<PlayerUpgradeType> offer;
    // A fixed offer wins over the random lists and ignores the bonus levels, so it can contain a
    // bonus that is already at the maximum.
    if (const Data::BonusesAtWave* fixed =
            _bonusesAtLevel ? _bonusesAtLevel->GetConfig(world, wave) : nullptr) {
        offer = {fixed->First, fixed->Second, fixed->Third};
        // The minimum keeps resize from growing the offer: with five buttons it stays at three
        // entries instead of being padded with default types.
        offer.resize(std::min<std::size_t>(buttons, offer.size()));
        return offer;
    }
    std::vector<PlayerUpgradeType> candidates =
        _bonusesRandom ? _bonusesRandom->GetThreeBonuses(wave, bonuses) : std::vector<PlayerUpgradeType>{};
    // Three candidates are required whatever the number of buttons; with two buttons and two
    // candidates the fallback below still decides.
    if (candidates.size() >= 3) {
        ArrayExtensions::ShuffleArray(candidates, 3);
        offer.assign(candidates.begin(), candidates.begin() + 3);
        offer.resize(std::min<std::size_t>(buttons, offer.size()));
        return offer;
    }
    // Too few candidates: every type below the maximum level, in a shuffled order.
    auto all = PlayerDataSerializer::PlayerUpgradeAsArray;
    ArrayExtensions::ShuffleArray(all, -1);
    const int count = static_cast<int>(all.size());
    int skip = 0;
    for (int i = 0; i < static_cast<int>(buttons); ++i) {
        // i counts the buttons filled and skip the maxed-out types passed over, so start is the
        // first position not yet tried. With levels 3, 0, 3, 1 the first button starts at 0 and
        // takes position 1 (skip 1), the second starts at 2 and takes position 3 (skip 2), and the
        // third starts at 4, past the end.
        const int start = skip + i;
        if (start >= count) {
            // The types are used up: the second button gets Money and the others get Heal, which
            // have no level limit.
            offer.push_back(i == 1 ? PlayerUpgradeType::Money : PlayerUpgradeType::Heal);
            continue;
        }
        PlayerUpgradeType chosen = PlayerUpgradeType::Heal;
        // This value stands when no type from start on is below the limit. It moves skip so far
        // that the next start is count + 1, and later buttons go straight to the filler above.
        int advance = count - start;
        for (int k = start; k < count; ++k) {
            if (PlayerDataSerializer::ElementAt(bonuses, all[k]) <
                Data::BonusesRandomConfig::MaxOfferedLevel) {
                chosen = all[k];
                advance = k - start;
                break;
            }
        }
        offer.push_back(chosen);
        skip += advance;
    }
    return offer;
}

void ChooseBonusUI::ShowUpgrades() {
    // Levels are read anew for each offer, and SetupButton takes its label level from the same
    // data, so this must precede both uses.
    _bonuses = PlayerDataSerializer::GetBonuses();
    if (!_config) {
        Engine::Log::Error("ChooseBonusUI: _config is not set; no bonuses are offered");
        return;
    }
    const std::vector<PlayerUpgradeType> offer =
        ChooseOffer(_config->GetWorldNumber(), _config->GetWorldWaveNumber(), _bonuses, _buttons.size());
    for (std::size_t i = 0; i < _buttons.size() && i < offer.size(); ++i)
        if (BonusButtonUI* button = _buttons[i].Get()) SetupButton(*button, offer[i]);
}

void ChooseBonusUI::SetupButton(BonusButtonUI& button, PlayerUpgradeType upgrade) {
    Engine::Transform& transform = button.GetSceneObject().GetTransform();
    if (Engine::TweenManager* tweens = Engine::TweenManager::Current()) {
        tweens->Kill(button.GetSceneObject(), false);
        transform.SetLocalScale(glm::vec3(0.0f));
        tweens->Scale(transform, 1.0f, 0.5f);
    } else {
        transform.SetLocalScale(glm::vec3(1.0f));
    }
    // Clicked disables the buttons, so a new offer has to enable them again.
    if (Engine::Button* ui = button._button.Get()) ui->enabled = true;
    button.Init(*this, upgrade, PlayerDataSerializer::ElementAt(_bonuses, upgrade));
}

void ChooseBonusUI::Clicked(PlayerUpgradeType upgrade) {
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    for (const Engine::Ref<BonusButtonUI>& ref : _buttons) {
        BonusButtonUI* button = ref.Get();
        if (!button) continue;
        Engine::Transform& transform = button->GetSceneObject().GetTransform();
        if (tweens) tweens->Kill(button->GetSceneObject(), true);
        // Disabling the buttons at once keeps a second click during the delay from handing over
        // another bonus.
        if (Engine::Button* ui = button->_button.Get()) ui->enabled = false;
        // A click can come while the button is still growing; setting the full size makes the
        // shrink below start from 1.
        transform.SetLocalScale(glm::vec3(1.0f));
        if (!tweens) continue;
        if (button->GetUpgradeType() == upgrade) {
            // The chosen button holds for 0.4 s and shrinks in 0.25 s, so it is gone at 0.65 s,
            // while the others vanish after 0.25 s.
            tweens->CreateSequence()
                .AppendInterval(0.4f)
                .Append(tweens->Scale(transform, 0.0f, 0.25f).SetEase(Engine::Ease::InBack))
                .SetTarget(transform);
        } else {
            tweens->Scale(transform, 0.0f, 0.25f);
        }
    }
    // The hand-over can run after this screen is destroyed; the Ref then resolves to null and
    // neither the state nor the signal is created.
    Engine::Ref<ChooseBonusUI> self = *this;
    const auto handOver = [self, upgrade] {
        ChooseBonusUI* me = self.Get();
        if (!me || !me->_world) return;
        Ecs::World& world = *me->_world;
        EventGroup::StateFactory::CreateState<EventGroup::RoundCompletedState>(world);
        auto& signal = world.Add<Components::NewUpgradeSignal>(world.NewEntity());
        signal.Upgrade = upgrade;
        signal.LoadBonuses = false;
    };
    // Without a TweenManager there is nothing to time the delay, so the hand-over runs within the
    // click itself.
    if (tweens)
        tweens->DelayedCall(HandOverDelay, handOver, true);
    else
        handOver();
}

} // namespace Modules::RP::PlayerUpgrade::UI
