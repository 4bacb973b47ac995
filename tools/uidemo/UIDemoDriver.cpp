#include "engine/ui/UIDemoDriver.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIServer.h"

namespace engine::ui {

Text* UIDemoDriver::Label(const char* path) const {
    Node* n = node()->Find(path);
    return n ? n->GetComponent<Text>() : nullptr;
}

void UIDemoDriver::Report(const std::string& what) { lastEvent_ = what; }

void UIDemoDriver::Start() {
    Node* root = node();
    Handle<UIDemoDriver> self(this);
    auto report = [self](std::string what) {
        if (UIDemoDriver* d = self.Get()) d->Report(what);
    };

    start_ = root->Find("buttons/B_Start")->GetComponent<Button>();
    come_ = root->Find("buttons/come")->GetComponent<Toggle>();
    music_ = root->Find("gauges/music")->GetComponent<Slider>();
    difficulty_ = root->Find("choices/Difficulty")->GetComponent<Dropdown>();
    mode_ = root->Find("choices/ShowMode")->GetComponent<Dropdown>();
    status_ = Label("status");

    start_->onClick.AddListener([self, root, report] {
        UIDemoDriver* d = self.Get();
        if (!d) return;
        ++d->clicks_;
        report("按下了开始: 第 " + std::to_string(d->clicks_) + " 次");
        if (auto* a = root->GetComponent<Animator>()) a->Play("CostPower", 1, 0);
    });
    root->Find("buttons/B_Disabled")->GetComponent<Button>()->onClick.AddListener([report] {
        report("不应出现");
    });
    for (const char* name : {"come", "rescue"}) {
        Node* n = root->Find(std::string("buttons/") + name);
        n->GetComponent<Toggle>()->onValueChanged.AddListener([report, name](bool on) {
            report(std::string(name == std::string("come") ? "门禁" : "空调") +
                   (on ? ": 开启" : ": 关闭"));
        });
    }
    Handle<Image> power = root->Find("gauges/power")->GetComponent<Image>();
    Handle<Image> stamina = root->Find("gauges/stamina")->GetComponent<Image>();
    Handle<Image> san = root->Find("gauges/san")->GetComponent<Image>();
    Handle<Text> value = Label("gauges/musicValue");
    music_->onValueChanged.AddListener([report, power, stamina, san, value](float v) {
        const float t = v / 100.0f;
        for (const Handle<Image>& img : {power, stamina, san})
            if (Image* i = img.Get()) i->SetFillAmount(t);
        if (Text* label = value.Get()) label->SetText(static_cast<int>(v));
        report("音乐: " + std::to_string(static_cast<int>(v)));
    });
    for (const char* name : {"ShowMode", "Difficulty"}) {
        Dropdown* d = root->Find(std::string("choices/") + name)->GetComponent<Dropdown>();
        Handle<Dropdown> h(d);
        d->onValueChanged.AddListener([report, h](int v) {
            if (Dropdown* dd = h.Get()) report("选择了 " + dd->options[v]);
        });
    }

    // The drag pad: the knob follows each finger's drag and springs back when it lifts.
    Node* stick = root->Find("stick");
    auto* events = stick->GetComponent<PointerEvents>();
    Handle<RectTransform> knob = RectTransform::Of(stick->Find("knob"));
    Handle<RectTransform> pad = RectTransform::Of(stick);
    events->onDown.AddListener([self](const PointerEventData&) {
        if (UIDemoDriver* d = self.Get()) ++d->fingers_;
    });
    events->onDrag.AddListener([knob, pad](const PointerEventData& e) {
        RectTransform* k = knob.Get();
        RectTransform* p = pad.Get();
        Vector2 local;
        if (k && p && p->ScreenToLocal(e.position, local))
            k->anchoredPosition = Vector2::ClampMagnitude(local - p->rect().center(), 110);
    });
    events->onUp.AddListener([self, knob](const PointerEventData&) {
        if (UIDemoDriver* d = self.Get()) d->fingers_ = d->fingers_ > 0 ? d->fingers_ - 1 : 0;
        if (RectTransform* k = knob.Get()) k->anchoredPosition = {};
    });
    if (auto* a = root->GetComponent<Animator>())
        a->AddEventListener("Finish", [report] { report("窗口已打开"); });
}

void UIDemoDriver::Update() {
    Button* start = start_.Get();
    if (start && Input::GetKeyDown(Key::Return)) start->Click();
    Toggle* come = come_.Get();
    if (come && Input::GetKeyDown(Key::Space)) come->SetIsOn(!come->isOn());
    if (Slider* music = music_.Get()) {
        if (Input::GetKeyDown(Key::Left)) music->SetValue(music->value() - 5);
        if (Input::GetKeyDown(Key::Right)) music->SetValue(music->value() + 5);
    }
    if (Dropdown* difficulty = difficulty_.Get()) {
        if (Input::GetKeyDown(Key::Up)) difficulty->SetValue(difficulty->value() - 1);
        if (Input::GetKeyDown(Key::Down)) difficulty->SetValue(difficulty->value() + 1);
    }
    Dropdown* mode = mode_.Get();
    if (mode && Input::GetKeyDown(Input::KeyFromName("D"))) {
        if (mode->IsExpanded())
            mode->Hide();
        else
            mode->Show();
    }
    if (Text* status = status_.Get()) {
        const bool over = UIServer::Get().Events().IsPointerOverUI();
        status->SetText(lastEvent_ + "    指针在界面上: " + (over ? "是" : "否") +
                        "    按住的手指: " + std::to_string(fingers_));
    }
}

}  // namespace engine::ui
