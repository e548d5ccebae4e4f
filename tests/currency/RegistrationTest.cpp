/*
 * Loads JSON documents through a registry that holds the UI and currency types, then checks what
 * comes out. Both tests write their documents into a sandbox before the first load, name them by
 * address without the extension, and collect problems in an error list. The first goes on to
 * instantiate the templates in a scene, where object references have become pointers to live
 * components. The second stops at the load, which must yield no template and exactly one error.
 */
#include <gtest/gtest.h>

#include "currency/CurrencyInstaller.h"
#include "currency/CurrencyProvider.h"
#include "currency/Registration.h"
#include "currency/WalletUI.h"
#include "data/ContentCases.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Registration.h"
#include "platform/ui/Text.h"

namespace {

using Modules::Currency::CurrencyProvider;
using Modules::Currency::WalletType;
using Modules::Currency::WalletUI;
using Modules::Currency::Installers::CurrencyInstaller;
using RampartTest::ContentSandbox;
using RampartTest::ExpectOneError;

// Built by the first call and never deleted, so the reference that each sandbox keeps stays valid
// until the process ends.
const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        Engine::RegisterUiTypes(*reg); // the labels' text widgets
        Modules::Currency::RegisterCurrencyTypes(*reg);
        return reg;
    }();
    return *registry;
}

TEST(CurrencyRegistration, LoadsTheInstallerTheLabelsAndTheProvider) {
    ContentSandbox sandbox(Registry());
    // Left-out fields test the defaults: "Coins" names no wallet and must come out as Player, and
    // the installer gives no count and must come out as 3. A wallet may be given by name or by
    // number, 2 being OfflineEarnings.
    sandbox.Write("templates/wallets.json",
                  R"({"kind": "template", "components": [{"type": "CurrencyInstaller"}],
        "children": [{"name": "Coins", "components": [{"type": "Text"}, {"type": "WalletUI", "Text": {"object": "."}}]},
                     {"name": "Reward", "components": [{"type": "Text", "Content": "0"},
                                                       {"type": "WalletUI", "Wallet": "RoundReward", "Text": {"object": "."}}]},
                     {"name": "Away", "components": [{"type": "WalletUI", "Wallet": 2, "Text": {"object": "../Coins"}}]}]})");
    sandbox.Write(
        "templates/more.json",
        R"({"kind": "template", "components": [{"type": "CurrencyInstaller", "_totalWallets": 5}]})");
    sandbox.Write("config/currency.json", R"({"kind": "asset", "type": "CurrencyProvider"})");
    Engine::ContentErrors errors;
    const auto wallets = sandbox.Content().LoadTemplate("templates/wallets", errors);
    const auto more = sandbox.Content().LoadTemplate("templates/more", errors);
    EXPECT_NE(sandbox.Content().LoadAsset<CurrencyProvider>("config/currency", errors), nullptr);
    ASSERT_TRUE(wallets && more) << errors.Format();

    Engine::SceneManager manager;
    manager.CreateScene("Main");
    Engine::SceneObject* root = Engine::Instantiate(manager, *wallets);
    EXPECT_EQ(root->GetComponent<CurrencyInstaller>()->_totalWallets, 3);
    const auto labels = root->GetComponentsInChildren<WalletUI>();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->Wallet, WalletType::Player);
    EXPECT_EQ(labels[0]->Text.Get(), root->GetChild(0)->GetComponent<Engine::Text>());
    EXPECT_EQ(labels[1]->Wallet, WalletType::RoundReward);
    ASSERT_NE(labels[1]->Text.Get(), nullptr);
    EXPECT_EQ(labels[1]->Text.Get()->Content, "0");
    EXPECT_EQ(labels[2]->Wallet, WalletType::OfflineEarnings);
    EXPECT_EQ(Engine::Instantiate(manager, *more)->GetComponent<CurrencyInstaller>()->_totalWallets, 5);
}

TEST(CurrencyRegistration, TheGameNeedsThreeWallets) {
    ContentSandbox sandbox(Registry());
    sandbox.Write(
        "templates/few.json",
        R"({"kind": "template", "components": [{"type": "CurrencyInstaller", "_totalWallets": 2}]})");
    Engine::ContentErrors errors;
    // Two is below the minimum, so the whole template is refused; the count is not quietly raised
    // to 3.
    EXPECT_EQ(sandbox.Content().LoadTemplate("templates/few", errors), nullptr);
    // The fragment stops after "3, " so the upper bound is left open.
    ExpectOneError(errors, "templates/few.json", "/components/0/_totalWallets", "an integer in [3, ");
}

} // namespace
