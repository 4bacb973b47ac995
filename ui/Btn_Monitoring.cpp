/*
 * Hides btnLock and makes a click on its own node call PlayWnd's EntryMonito, then turn the node
 * white.
 */
#include "ui/Btn_Monitoring.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "ui/PlayWnd.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<Btn_Monitoring>("Btn_Monitoring")
                             .Field("btnLock", &Btn_Monitoring::btnLock)
                             .Done();
}

void Btn_Monitoring::Awake() {
    WndRootTool::SetActive(btnLock.get(), false);
    engine::Node* self = node();
    WndRootTool::SetCilck(self, [self] {
        PlayWnd* w = PlayWnd::Instance();
        // Without a play window, or while inCut is set, the click does nothing, not even the
        // colour change.
        if (!w || w->inCut) return;
        w->EntryMonito(true);
        WndRootTool::SetColor(self, engine::Color::white());
    });
}
