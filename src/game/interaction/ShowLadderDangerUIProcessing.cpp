/*
 * Turns each newly spawned, unseen ladder into a side warning by comparing its x with the archer's
 * and telling every live danger view which side to show.
 */
#include "game/interaction/ShowLadderDangerUIProcessing.h"

#include "game/interaction/LadderDangerUI.h"
#include "platform/render/Renderable.h"
#include "platform/scene/Transform.h"

namespace Modules::RP::InteractionObject::Systems {

void ShowLadderDangerUIProcessing::Run(Ecs::Systems&) {
    for (int ladder : _ladders) {
        const Engine::Renderable* renderer = _ladders.Get<Toolbox::RendererRef>(ladder).Ref.Get();
        const Engine::Transform* ladderTransform = _ladders.Get<ViewHub::SceneView>(ladder).Transform.Get();
        // A ladder whose renderer is gone counts as unseen and still raises the warning.
        if (!ladderTransform || (renderer && renderer->IsVisible())) continue;
        for (int player : _players) {
            const Engine::Transform* archer = _players.Get<ViewHub::SceneView>(player).Transform.Get();
            if (!archer) continue;
            // A ladder at x 3 with the archer at 5 shows the right side; equal x shows the left.
            const bool toTheLeft = ladderTransform->GetPosition().x < archer->GetPosition().x;
            for (int view : _views) {
                UI::LadderDangerUI* ui = _views.Get<Components::LadderDangerUIView>(view).View.Get();
                if (!ui) continue;
                if (toTheLeft)
                    ui->ShowRight();
                else
                    ui->ShowLeft();
            }
        }
    }
}

} // namespace Modules::RP::InteractionObject::Systems
