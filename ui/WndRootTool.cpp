/*
 * Wraps the widget calls windows make on nodes that may be missing, checking the node and then the
 * component before touching either. Text, colour and fill go through GetText and GetImage; button
 * calls look up the button themselves. BindJump builds on SetCilck and PlayClip to turn a JumpInfo
 * record into a click action.
 */
#include "ui/WndRootTool.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIServer.h"
#include "framework/GameRoot.h"
#include "map/AudioManaqer.h"
#include "ui/JumpInfo.h"
#include "ui/Wnd.h"

using engine::Node;

void WndRootTool::SetActive(Node* node, bool state) {
    if (node) node->SetActive(state);
}

Node* WndRootTool::GetTrans(Node* node, const std::string& name) {
    return node ? node->Find(name) : nullptr;
}

// An empty path means the node itself, not a child.
engine::ui::Image* WndRootTool::GetImage(Node* node, const std::string& path) {
    Node* n = path.empty() ? node : GetTrans(node, path);
    return n ? n->GetComponent<engine::ui::Image>() : nullptr;
}

engine::ui::Text* WndRootTool::GetText(Node* node, const std::string& path) {
    Node* n = path.empty() ? node : GetTrans(node, path);
    return n ? n->GetComponent<engine::ui::Text>() : nullptr;
}

void WndRootTool::SetSprite(Node* node, std::shared_ptr<engine::ui::Sprite> sprite) {
    if (node) node->GetOrAddComponent<engine::ui::Image>()->SetSprite(std::move(sprite));
}

void WndRootTool::SetSprite(Node* node, const std::string& path) {
    // An empty path keeps the sprite already there instead of clearing it.
    if (node && !path.empty()) SetSprite(node, engine::ui::UIServer::Get().LoadSprite(path));
}

void WndRootTool::SetSizeDelta(Node* node, float width, float height) {
    if (auto* rt = engine::ui::RectTransform::Of(node)) rt->sizeDelta = {width, height};
}

void WndRootTool::SetText(Node* node, const std::string& context) {
    if (auto* t = GetText(node)) t->SetText(context);
}

void WndRootTool::SetText(Node* node, int num) { SetText(node, std::to_string(num)); }

void WndRootTool::SetColor(Node* node, engine::Color color) {
    if (auto* t = GetText(node))
        t->color = color;
    else if (auto* i = GetImage(node))
        i->color = color;
}

// Adds to the listeners already on the button, so binding twice runs the action twice. Bind from a
// step that runs once, such as FirstInitWnd, not from InitWnd, which runs at each opening.
void WndRootTool::SetCilck(Node* node, std::function<void()> action) {
    if (auto* b = node ? node->GetComponent<engine::ui::Button>() : nullptr)
        b->onClick.AddListener(std::move(action));
}

void WndRootTool::ClickButton(Node* node) {
    if (auto* b = node ? node->GetComponent<engine::ui::Button>() : nullptr) b->Click();
}

void WndRootTool::SetButtonInteractable(Node* node, bool state) {
    if (auto* b = node ? node->GetComponent<engine::ui::Button>() : nullptr)
        b->SetInteractable(state);
}

bool WndRootTool::ButtonInteractable(Node* node) {
    auto* b = node ? node->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->interactable();
}

void WndRootTool::SetFill(Node* node, float amount) {
    if (auto* i = GetImage(node)) i->SetFillAmount(amount);
}

float WndRootTool::Fill(Node* node) {
    auto* i = GetImage(node);
    return i ? i->fillAmount() : 0;
}

bool WndRootTool::PlayAnim(Node* node, const std::string& state, int layer, float normalizedTime) {
    auto* anim = node ? node->GetComponent<engine::Animator>() : nullptr;
    if (!anim) return false;
    // A negative time means none was given. Zero is a real position and is passed on to the
    // animator.
    return normalizedTime < 0 ? anim->Play(state, layer) : anim->Play(state, layer, normalizedTime);
}

void WndRootTool::PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    AudioPlayInfo info;
    info.path = clip;
    AudioManaqer::PlaySound(info);
}

// The action outlives this call, so it holds copies of the record's values and a handle to the
// target, which gives null once the node is gone; the press then does nothing, not even the sound.
void WndRootTool::BindJump(const JumpInfo& jump) {
    engine::Handle<Node> target(jump.window.get());
    const bool state = jump.state;
    const std::string clip = jump.clip, anim = jump.animName;
    const float delay = jump.delayTime;
    SetCilck(jump.button.get(), [target, state, clip, anim, delay] {
        Node* n = target.Get();
        if (!n) return;
        // Looked up at press time: the target may have gained or lost its window since.
        Wnd* wnd = n->GetComponent<Wnd>();
        auto* animator = n->GetComponent<engine::Animator>();
        // A window goes through SetWndState so its open or close step runs; a plain node is just
        // switched.
        auto show = [&] {
            if (wnd)
                wnd->SetWndState(state);
            else
                n->SetActive(state);
        };
        if (anim.empty() || !animator) {
            show();
        } else if (state) {
            // Shown first, so InitWnd has run by the time the animation starts.
            show();
            animator->Play(anim);
        } else {
            // Closing keeps the node visible while the animation plays, and the timer hides it
            // after the delay. With a delay of zero or less no timer is made and the node stays
            // active.
            animator->Play(anim);
            // A plain hide: the window's close step does not run.
            if (delay > 0)
                GameRoot::CreateTimer(
                    [target] {
                        // The handle is resolved again because the node may have gone during the
                        // delay.
                        if (Node* t = target.Get()) t->SetActive(false);
                    },
                    delay);
        }
        PlayClip(clip);
    });
}

namespace {
// Registers the record's fields by name, as the components do, for the Jump lists that windows
// register among their own fields.
const bool kJumpInfo = engine::TypeRegistry::Struct<JumpInfo>("JumpInfo")
                           .Field("button", &JumpInfo::button)
                           .Field("window", &JumpInfo::window)
                           .Field("state", &JumpInfo::state)
                           .Field("clip", &JumpInfo::clip)
                           .Field("animName", &JumpInfo::animName)
                           .Field("delayTime", &JumpInfo::delayTime)
                           .Done();
}  // namespace
