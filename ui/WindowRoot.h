#pragma once
#include "engine/core/Node.h"
#include "framework/Singleton.h"
#include "ui/Wnd.h"

// The base of every window: one instance per type, shown and hidden, never destroyed in play.
template <class T>
class WindowRoot : public Singleton<T>, public Wnd {
public:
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

    virtual void FirstInitWnd() {}
    virtual void InitWnd() {}
    virtual void UnInitWnd() {}
};
