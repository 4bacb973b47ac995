#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "framework/Singleton.h"
#include "ui/JumpInfo.h"
#include "ui/Wnd.h"
#include "ui/WndRootTool.h"

// The base of every window: one instance per type, shown and hidden, never destroyed in play.
// Init runs once, from the window manager, while the window is hidden; opening an open window or
// closing a closed one does nothing.
template <class T>
class WindowRoot : public Singleton<T>, public Wnd {
public:
    std::vector<JumpInfo> Jump;

    void SetWndState(bool isActive = true) override {
        engine::Node* n = this->node();
        if (!n || n->activeSelf() == isActive) return;
        n->SetActive(isActive);
        if (isActive)
            InitWnd();
        else
            UnInitWnd();
    }
    void Init() override {
        Singleton<T>::Awake();
        for (const JumpInfo& j : Jump) WndRootTool::BindJump(j);
        FirstInitWnd();
    }
    static void WndState(bool isActive = true) {
        if (T* w = Singleton<T>::Instance()) w->SetWndState(isActive);
    }
    static bool State() {
        T* w = Singleton<T>::Instance();
        return w && w->node()->activeSelf();
    }
    void CloseWnd() { SetWndState(false); }

    // False, playing nothing, when interrupting is refused and the base layer's state runs on.
    bool PlayAnim(const std::string& name, bool interrupt = false, int layer = 0) {
        auto* anim = this->node()->template GetComponent<engine::Animator>();
        if (!anim) return false;
        if (interrupt && anim->NormalizedTime(0) < 1) return false;
        anim->Play(name, layer);
        return true;
    }

    virtual void FirstInitWnd() {}
    virtual void InitWnd() {}
    virtual void UnInitWnd() {}
};
