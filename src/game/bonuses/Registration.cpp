/*
 * Describes to the content system how the bonus assets and screen components are read. The small
 * readers parse one value each and record errors on the reader; the list readers build on them, go
 * on past a bad entry and compare the error count at the end. One load can therefore report
 * several mistakes, while a list with any recorded error is rejected as a whole.
 */
#include "game/bonuses/Registration.h"

#include <optional>
#include <string>
#include <vector>

#include "game/bonuses/BonusButtonUI.h"
#include "game/bonuses/BonusOffers.h"
#include "game/bonuses/ChooseBonusUI.h"
#include "platform/content/ContentReader.h"
#include "platform/ui/RectTransform.h"

namespace Modules::RP::PlayerUpgrade {

namespace {

using Data::PlayerUpgradeType;
using Engine::ElementCount;
using Engine::ValueReader;

// The bonus types by name, in value order.
const std::vector<Engine::EnumOption>& TypeOptions() {
    // Built on the first call and then shared by every reader. Position ties a name to its value:
    // the name at index 3 yields type 3, so PlayerUpgradeTypeNames must keep the order of the
    // enum.
    static const std::vector<Engine::EnumOption> options = [] {
        std::vector<Engine::EnumOption> list;
        for (int i = 0; i < Data::PlayerUpgradeTypeCount; ++i)
            list.push_back({std::string(Data::PlayerUpgradeTypeNames[i]), i});
        return list;
    }();
    return options;
}

// Empty after a failure, with the error recorded here when the value is absent. The callers choose
// what to put in its place.
std::optional<PlayerUpgradeType> ReadType(const ValueReader& value) {
    if (!value.Present()) {
        value.Error("a bonus type is required");
        return std::nullopt;
    }
    const std::optional<int> type = value.Enum(TypeOptions());
    return type ? std::optional<PlayerUpgradeType>(static_cast<PlayerUpgradeType>(*type)) : std::nullopt;
}

// An integer of at least 1, required.
std::optional<int32_t> ReadNumber(const ValueReader& value) {
    // Absence is checked separately so that the message says what is expected.
    if (!value.Present()) {
        value.Error("a number of at least 1 is required");
        return std::nullopt;
    }
    return value.Int<int32_t>(1);
}

// ["TripleShoot", "Heal", ...]; duplicates allowed.
std::optional<std::vector<PlayerUpgradeType>> ReadTypeList(const ValueReader& value) {
    // The error list can already hold entries from content read earlier, so success means that the
    // count has not grown, not that it is zero.
    const std::size_t before = value.Errors().Count();
    std::vector<PlayerUpgradeType> list;
    // A bad element is left out and the loop goes on to the next one; the shortened list is then
    // dropped by the count check below.
    for (const ValueReader& element : value.Array())
        if (auto type = ReadType(element)) list.push_back(*type);
    if (value.Errors().Count() != before) return std::nullopt;
    return list;
}

// [{"World": 1, "Config": [{"Wave": 1, "First": .., "Second": .., "Third": ..}, ...]}, ...]
std::optional<std::vector<Data::BonusesAtWorld>> ReadOffers(const ValueReader& value) {
    const std::size_t before = value.Errors().Count();
    std::vector<Data::BonusesAtWorld> worlds;
    for (const ValueReader& element : value.Array()) {
        Engine::ObjectReader object = element.Object();
        Data::BonusesAtWorld world;
        // The fallbacks here and in the waves only keep the parsing going. PlayerUpgradeType{} has
        // value 0, which is a real bonus type, so a filled-in gap could not be told from a valid
        // entry later; the count check at the end is what keeps it out.
        world.World = ReadNumber(object.Field("World")).value_or(0);
        // A world without any waves is not accepted.
        for (const ValueReader& waveValue : object.Field("Config").Array(ElementCount::AtLeastOne)) {
            Engine::ObjectReader waveObject = waveValue.Object();
            Data::BonusesAtWave wave;
            wave.Wave = ReadNumber(waveObject.Field("Wave")).value_or(0);
            wave.First = ReadType(waveObject.Field("First")).value_or(PlayerUpgradeType{});
            wave.Second = ReadType(waveObject.Field("Second")).value_or(PlayerUpgradeType{});
            wave.Third = ReadType(waveObject.Field("Third")).value_or(PlayerUpgradeType{});
            waveObject.Finish();
            world.Config.push_back(wave);
        }
        object.Finish();
        worlds.push_back(std::move(world));
    }
    // One missing "Third" in a single wave is enough to reject the offers of all worlds.
    if (value.Errors().Count() != before) return std::nullopt;
    return worlds;
}

} // namespace

// The quoted names are the keys used in content, so they must stay as they are even if the C++
// members are renamed.
void RegisterBonusTypes(Engine::ComponentRegistry& registry) {
    using Data::BonusesRandomConfig;
    using Data::PlayerBonusesAtLevelConfig;
    using UI::BonusButtonUI;
    using UI::ChooseBonusUI;
    using Types = std::vector<PlayerUpgradeType>;
    registry.Asset<PlayerBonusesAtLevelConfig>("PlayerBonusesAtLevelConfig")
        .Custom<std::vector<Data::BonusesAtWorld>>("Config", &PlayerBonusesAtLevelConfig::Config,
                                                   "a list of {World, Config} records", ReadOffers);
    registry.Asset<BonusesRandomConfig>("BonusesRandomConfig")
        .Custom<Types>("Weak", &BonusesRandomConfig::Weak, "a list of bonus types", ReadTypeList)
        .Custom<Types>("Normal", &BonusesRandomConfig::Normal, "a list of bonus types", ReadTypeList)
        .Custom<Types>("Strong", &BonusesRandomConfig::Strong, "a list of bonus types", ReadTypeList);

    // The border is the one reference here that is not marked required, so a button may come
    // without it.
    registry.Component<BonusButtonUI>("BonusButtonUI")
        .ComponentRef<Engine::Button>("_button", &BonusButtonUI::_button)
        .Required()
        .ObjectRef("_chosenBorder", &BonusButtonUI::_chosenBorder)
        .ComponentRef<Engine::Text>("_level", &BonusButtonUI::_level)
        .Required()
        .ComponentRecordList<Engine::RectTransform, UI::UpgradeTypeToSceneObject>(
            "_typeToSceneObject", &BonusButtonUI::_typeToSceneObject,
            {Engine::FieldDef::Enum("Type", TypeOptions(), 0).MakeRequired()},
            [](Engine::Ref<Engine::RectTransform> picture, const Engine::FieldValueMap& values) {
                UI::UpgradeTypeToSceneObject entry;
                // The result of FindField is dereferenced unchecked, which relies on "Type" being
                // marked required above.
                entry.Type = static_cast<PlayerUpgradeType>(Engine::FindField(values, "Type")->AsInt());
                // Content points at the picture's RectTransform, but the entry keeps its scene
                // object. If the reference is empty, the entry still carries its type, with no
                // object.
                if (Engine::RectTransform* rect = picture.Get()) entry.SceneObject = rect->GetSceneObject();
                return entry;
            })
        .Required();
    // All four references are required, the buttons as well as the three assets.
    registry.Component<ChooseBonusUI>("ChooseBonusUI")
        .ComponentList("_buttons", &ChooseBonusUI::_buttons)
        .Required()
        .AssetRef("_bonusesAtLevel", &ChooseBonusUI::_bonusesAtLevel)
        .Required()
        .AssetRef("_bonusesRandom", &ChooseBonusUI::_bonusesRandom)
        .Required()
        .AssetRef("_config", &ChooseBonusUI::_config)
        .Required();
}

} // namespace Modules::RP::PlayerUpgrade
