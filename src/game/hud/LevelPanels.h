#pragma once
// The level and world labels and the level progress bars of the screens. Their UpdateView (and the
// deciders' Show) are called from a screen's show event, authored in content: the current level is
// read then (ProgressionInfo::CurrentLevel) with the world arithmetic of the game configuration.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "data/config/GameConfigAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Modules::RP::UI {

// "LEVEL 3/10" (a level panel with the suffix), "LEVEL 3" (without) or "WORLD 2" (a world panel):
// the prefix, then the level's number inside its world (and the world's size) or the world number.
// `_levelOffset` shifts the level shown from the current one: -1 on the won screen, which is shown
// after the level has already advanced to the next.
class CurrentLevelPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> _view;
    std::string _levelPrefix;
    bool _IsWorldPanel = false;
    bool _showSuffix = false;
    int _levelOffset = 0;
    std::shared_ptr<Data::GameConfigAsset> _config;

    void UpdateView();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;
};

// A bar whose fill grows with the level's place in its world: `_firstLevelValue` wide on a world's
// first level, else `_base` + `_levelStep` x (place - 1). The fill starts 0 wide and 74 tall.
class LevelProgressBarUI : public Engine::Component {
public:
    float _firstLevelValue = 0.0f;
    float _base = 0.0f;
    float _levelStep = 0.0f;
    std::shared_ptr<Data::GameConfigAsset> _config;
    Engine::Ref<Engine::RectTransform> _fill;
    glm::vec2 _fillSize{0.0f, 74.0f};

    void UpdateView();

protected:
    void Awake() override;
    void DeclareMethods(Engine::MethodTable& table) override;
};

// Shows the first world's bar (`_5Waves`) in world 1 and the later worlds' bar (`_10Waves`) after,
// and updates the one shown.
class LevelProgressBarUIShowDecider : public Engine::Component {
public:
    Engine::Ref<LevelProgressBarUI> _5Waves;
    Engine::Ref<LevelProgressBarUI> _10Waves;
    std::shared_ptr<Data::GameConfigAsset> _config;

    void UpdateView();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;
};

// The coins the level pays on its result screen: the base coins of a won (`_won`) or lost level
// raised by the bought money upgrades (as stored), shown as `_prefix` followed by the amount.
class LevelRewardLabel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> _text;
    std::string _prefix;
    bool _won = true;
    std::shared_ptr<Data::GameConfigAsset> _config;

    void UpdateView();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;
};

} // namespace Modules::RP::UI
