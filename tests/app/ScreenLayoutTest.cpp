// The shipped screens as a player sees them: every label fits its rectangle with the shipped font at
// the 540 x 960 portrait window (with the longest values it will show), and at other aspect ratios
// (a tall phone, a tablet, a landscape window) every element stays on screen. The screens are built
// from the real content under a canvas like the game's.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/lib/Registration.h"
#include "currency/WalletUI.h"
#include "game/hud/LevelPanels.h"
#include "input/JoystickPanel.h"
#include "game/upgradeshop/UpgradesButtonUI.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/render/RendererSettings.h"
#include "platform/render/TextCache.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/services/Log.h"
#include "ui/ECSUIScreen.h"
#include "ui/ScreensCollection.h"

namespace ScreenLayoutTest {

const std::filesystem::path ShippedContentRoot = std::filesystem::path(RAMPART_SOURCE_DIR) / "content";

const Engine::ComponentRegistry& LayoutRegistry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        App::RegisterAllTypes(*reg);
        return reg;
    }();
    return *registry;
}

// Every screen of the collection, instantiated under a canvas set up like the game's.
struct Screens {
    explicit Screens(glm::vec2 size) : content(ShippedContentRoot, LayoutRegistry()) {
        Engine::Screen::SetSize(size);
        manager.CreateScene("Game", 1);
        content.SetSceneManager(&manager);
        Engine::SceneObject& root = manager.CreateObject("UI");
        auto& canvas = root.AddComponent<Engine::Canvas>();
        canvas.ScaleMode = Engine::CanvasScaleMode::Expand;
        Engine::ContentErrors errors;
        auto collection = content.LoadAsset<UICoreECS::ScreensCollection>("screens/collection", errors);
        EXPECT_TRUE(collection && errors.Empty()) << errors.Format();
        if (!collection) return;
        for (const auto& layer : collection->Layers)
            for (const auto& entry : layer->Screens)
                if (const Engine::ObjectTemplate* screen = entry->Screen.Get())
                    roots.push_back(Engine::Instantiate(manager, *screen, &root));
    }
    ~Screens() {
        content.SetSceneManager(nullptr);
        Engine::Screen::SetSize({1080.0f, 1920.0f});
    }

    Engine::ContentDatabase content;
    Engine::SceneManager manager;
    std::vector<Engine::SceneObject*> roots;
};

// The longest text a label shows while playing: values filled in by the game get their widest
// realistic value (a six-digit purse, level 10 of 10, world 99).
std::string LongestContent(const Engine::Text& label) {
    const Engine::SceneObject& object = label.GetSceneObject();
    if (auto* panel = object.GetComponent<Modules::RP::UI::CurrentLevelPanel>())
        return panel->_levelPrefix + (panel->_IsWorldPanel ? "99" : panel->_showSuffix ? "10/10" : "10");
    if (auto* reward = object.GetComponent<Modules::RP::UI::LevelRewardLabel>()) return reward->_prefix + "9999";
    for (const Engine::SceneObject* o = &object; o; o = o->GetParent()) {
        if (auto* wallet = o->GetComponent<Modules::Currency::WalletUI>(); wallet && wallet->Text.Get() == &label)
            return "999999";
        if (auto* offer = o->GetComponent<Modules::RP::PlayerUpgrade::UI::UpgradesButtonUI>()) {
            if (offer->_cost.Get() == &label) return "99999";
            if (offer->_upgradeValue.Get() == &label) return "+990%";
        }
    }
    return label.Content;
}

std::string Where(const Engine::SceneObject& object) {
    std::string path = object.GetName();
    for (const Engine::SceneObject* o = object.GetParent(); o && o->GetParent(); o = o->GetParent())
        path = o->GetName() + "/" + path;
    return path;
}

TEST(ScreenLayout, EveryLabelFitsItsRectangleWithTheShippedFontAt540x960) {
    Screens screens({540.0f, 960.0f});
    ASSERT_EQ(screens.roots.size(), 6u) << "one template per screen of the game";
    Engine::TextCache font(Engine::kDefaultFontPath);
    ASSERT_TRUE(font.HasFont()) << "the shipped font " << Engine::kDefaultFontPath;
    int checked = 0;
    for (Engine::SceneObject* root : screens.roots) {
        // Indicators that pop in from nothing are measured at the size they pop to.
        const std::function<void(Engine::SceneObject&)> unfold = [&](Engine::SceneObject& object) {
            if (object.GetTransform().GetLocalScale() == glm::vec3(0.0f))
                object.GetTransform().SetLocalScale(glm::vec3(1.0f));
            for (int i = 0; i < object.GetChildCount(); ++i) unfold(*object.GetChild(i));
        };
        unfold(*root);
        for (Engine::Text* label : root->GetComponentsInChildren<Engine::Text>(true)) {
            const std::string content = LongestContent(*label);
            if (content.empty()) continue;
            SCOPED_TRACE(Where(label->GetSceneObject()) + ": '" + content + "'");
            const auto* rect = label->GetSceneObject().GetComponent<Engine::RectTransform>();
            ASSERT_NE(rect, nullptr);
            const glm::vec2 pixels = rect->GetScreenRect().Size();
            const float perUnit = pixels.y / rect->GetSize().y;
            const int lineHeight = static_cast<int>(std::lround(label->FontSize * perUnit));
            EXPECT_GE(lineHeight, 14) << "readable on the phone: at least 14 pixels a line";
            // Wrapped at the rectangle's width, as the renderer draws it.
            const auto measured = font.Measure(content, lineHeight, static_cast<int>(pixels.x));
            ASSERT_TRUE(measured.has_value());
            EXPECT_LE(measured->Width, pixels.x + 0.5f) << "too wide for its rectangle";
            EXPECT_LE(measured->Height, pixels.y + 0.5f) << "too tall for its rectangle";
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST(ScreenLayout, EveryElementStaysOnScreenAtOtherAspectRatios) {
    const std::vector<glm::vec2> sizes = {{540, 960}, {1080, 2340}, {1536, 2048}, {1280, 720}};
    for (glm::vec2 size : sizes) {
        Screens screens(size);
        for (Engine::SceneObject* root : screens.roots) {
            for (Engine::Graphic* graphic : root->GetComponentsInChildren<Engine::Graphic>(true)) {
                const Engine::SceneObject& object = graphic->GetSceneObject();
                if (object.GetComponentInParent<Modules::Joystick::JoystickPanel>(true)) continue; // follows the thumb
                const auto* rect = object.GetComponent<Engine::RectTransform>();
                if (!rect) continue;
                const Engine::ScreenRect r = rect->GetScreenRect();
                if (r.Size().x <= 0.0f || r.Size().y <= 0.0f) continue; // an empty fill
                SCOPED_TRACE(Where(object) + " at " + std::to_string(int(size.x)) + " x " + std::to_string(int(size.y)));
                EXPECT_GE(r.Min.x, -0.5f);
                EXPECT_GE(r.Min.y, -0.5f);
                EXPECT_LE(r.Max.x, size.x + 0.5f);
                EXPECT_LE(r.Max.y, size.y + 0.5f);
            }
        }
    }
}

// Two buttons of one screen never lie over each other (a tap would reach only the upper one, and the
// lower one's label is hidden); screen-wide tap areas and panels that hold their buttons are meant to
// lie under them.
TEST(ScreenLayout, NoTwoButtonsOfAScreenOverlap) {
    Screens screens({540.0f, 960.0f});
    for (Engine::SceneObject* root : screens.roots) {
        std::vector<std::pair<const Engine::SceneObject*, Engine::ScreenRect>> buttons;
        for (Engine::Button* button : root->GetComponentsInChildren<Engine::Button>(true)) {
            const auto* rect = button->GetSceneObject().GetComponent<Engine::RectTransform>();
            if (!rect) continue;
            const Engine::ScreenRect r = rect->GetScreenRect();
            if (r.Size().x >= 539.0f && r.Size().y >= 959.0f) continue; // tap anywhere
            buttons.emplace_back(&button->GetSceneObject(), r);
        }
        const auto holds = [](const Engine::SceneObject* outer, const Engine::SceneObject* inner) {
            for (const Engine::SceneObject* o = inner->GetParent(); o; o = o->GetParent())
                if (o == outer) return true;
            return false;
        };
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                if (holds(buttons[i].first, buttons[j].first) || holds(buttons[j].first, buttons[i].first)) continue;
                const Engine::ScreenRect& a = buttons[i].second;
                const Engine::ScreenRect& b = buttons[j].second;
                const float w = std::min(a.Max.x, b.Max.x) - std::max(a.Min.x, b.Min.x);
                const float h = std::min(a.Max.y, b.Max.y) - std::max(a.Min.y, b.Min.y);
                EXPECT_FALSE(w > 0.5f && h > 0.5f)
                    << Where(*buttons[i].first) << " overlaps " << Where(*buttons[j].first);
            }
    }
}

TEST(ScreenLayout, EveryScreenHasItsSwitchersAndReachesEveryAuthoredShowCall) {
    Engine::Log::ScopedCapture log;
    Screens screens({540.0f, 960.0f});
    for (Engine::SceneObject* root : screens.roots) {
        SCOPED_TRACE(root->GetName());
        auto* screen = root->GetComponent<UICoreECS::ECSUIScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->ShowSwitchersChain().empty()) << "shown through its switchers";
        EXPECT_FALSE(screen->HideSwitchersChain().empty()) << "hidden through its switchers";
        for (const auto* chain : {&screen->ShowSwitchersChain(), &screen->HideSwitchersChain()})
            for (const auto& switcher : *chain) EXPECT_NE(switcher.Get(), nullptr);
        // Components may also listen themselves (the tap hand shows with its screen); an authored call
        // to a method that does not exist is logged, which fails the test below.
        EXPECT_GE(screen->OnShow().GetListenerCount(), static_cast<int>(screen->_onShowCalls.size()))
            << "every authored call names a method of its component";
    }
    for (const auto& entry : log.Entries())
        if (entry.message.find("no application container") == std::string::npos) // none in this test
            ADD_FAILURE() << entry.message;
}

} // namespace ScreenLayoutTest
