/*
 * Wires the demo's widgets to one status line and gives some of them keyboard control. Start looks
 * the widgets up by path, keeps handles to those Update needs and adds listeners that pass a short
 * message to Report. Update then turns key presses into actions on the same widgets and rewrites
 * the status line from the last message, the pointer state and the finger count.
 */
#include "tools/uidemo/UIDemoDriver.h"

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

// Gives null both for a missing node and for one without a Text, so a layout may leave a label
// out.
engine::ui::Text* UIDemoDriver::Label(const char* path) const {
    engine::Node* n = node()->Find(path);
    return n ? n->GetComponent<engine::ui::Text>() : nullptr;
}

// Only stores the message; Update puts it on screen.
void UIDemoDriver::Report(const std::string& what) { lastEvent_ = what; }

void UIDemoDriver::Start() {
    engine::Node* root = node();
    // Listeners hold a handle instead of `this`, because a widget may call them after the driver
    // is gone. Each one checks Get() before it touches the driver.
    engine::Handle<UIDemoDriver> self(this);
    auto report = [self](std::string what) {
        if (UIDemoDriver* d = self.Get()) d->Report(what);
    };

    // The layout must hold these paths with the right components, as the results are used
    // directly. Only the labels may be absent.
    start_ = root->Find("buttons/B_Start")->GetComponent<engine::ui::Button>();
    come_ = root->Find("buttons/come")->GetComponent<engine::ui::Toggle>();
    music_ = root->Find("gauges/music")->GetComponent<engine::ui::Slider>();
    difficulty_ = root->Find("choices/Difficulty")->GetComponent<engine::ui::Dropdown>();
    mode_ = root->Find("choices/ShowMode")->GetComponent<engine::ui::Dropdown>();
    status_ = Label("status");

    // The raw root pointer is used only after the driver is known to be alive, since it is the
    // driver's own node.
    start_->onClick.AddListener([self, root, report] {
        UIDemoDriver* d = self.Get();
        if (!d) return;
        ++d->clicks_;
        report("按下了开始: 第 " + std::to_string(d->clicks_) + " 次");
        if (auto* a = root->GetComponent<engine::Animator>()) a->Play("CostPower", 1, 0);
    });
    // The message means "should not appear": it reaches the status line only if a click gets
    // through to the disabled button.
    root->Find("buttons/B_Disabled")
        ->GetComponent<engine::ui::Button>()
        ->onClick.AddListener([report] { report("不应出现"); });
    for (const char* name : {"come", "rescue"}) {
        engine::Node* n = root->Find(std::string("buttons/") + name);
        // Capturing name as a bare pointer is enough because it points to a string literal. The
        // comparison goes through std::string to compare the text, not the addresses.
        n->GetComponent<engine::ui::Toggle>()->onValueChanged.AddListener([report, name](bool on) {
            report(std::string(name == std::string("come") ? "门禁" : "空调") +
                   (on ? ": 开启" : ": 关闭"));
        });
    }
    engine::Handle<engine::ui::Image> power =
        root->Find("gauges/power")->GetComponent<engine::ui::Image>();
    engine::Handle<engine::ui::Image> stamina =
        root->Find("gauges/stamina")->GetComponent<engine::ui::Image>();
    engine::Handle<engine::ui::Image> san =
        root->Find("gauges/san")->GetComponent<engine::ui::Image>();
    engine::Handle<engine::ui::Text> value = Label("gauges/musicValue");
    // One slider drives all three gauges. A value of 50 fills them by half, which takes the
    // slider's range as 0 to 100. The label and message drop the fraction, so 72.9 reads 72.
    music_->onValueChanged.AddListener([report, power, stamina, san, value](float v) {
        const float t = v / 100.0f;
        for (const engine::Handle<engine::ui::Image>& img : {power, stamina, san})
            if (engine::ui::Image* i = img.Get()) i->SetFillAmount(t);
        if (engine::ui::Text* label = value.Get()) label->SetText(static_cast<int>(v));
        report("音乐: " + std::to_string(static_cast<int>(v)));
    });
    for (const char* name : {"ShowMode", "Difficulty"}) {
        engine::ui::Dropdown* d =
            root->Find(std::string("choices/") + name)->GetComponent<engine::ui::Dropdown>();
        engine::Handle<engine::ui::Dropdown> h(d);
        // The new value is used as an index into the dropdown's options.
        d->onValueChanged.AddListener([report, h](int v) {
            if (engine::ui::Dropdown* dd = h.Get()) report("选择了 " + dd->options[v]);
        });
    }

    // The drag pad: the knob follows each finger's drag and springs back when it lifts.
    engine::Node* stick = root->Find("stick");
    auto* events = stick->GetComponent<engine::ui::PointerEvents>();
    engine::Handle<engine::ui::RectTransform> knob =
        engine::ui::RectTransform::Of(stick->Find("knob"));
    engine::Handle<engine::ui::RectTransform> pad = engine::ui::RectTransform::Of(stick);
    // Counts fingers on the pad for the status line; onUp takes them off again.
    events->onDown.AddListener([self](const engine::ui::PointerEventData&) {
        if (UIDemoDriver* d = self.Get()) ++d->fingers_;
    });
    events->onDrag.AddListener([knob, pad](const engine::ui::PointerEventData& e) {
        engine::ui::RectTransform* k = knob.Get();
        engine::ui::RectTransform* p = pad.Get();
        engine::Vector2 local;
        // The drag is measured from the pad's centre and cut to a radius of 110, so an offset of
        // (150, 0) puts the knob at (110, 0). If the point cannot be converted, the knob stays
        // where it was.
        if (k && p && p->ScreenToLocal(e.position, local))
            k->anchoredPosition = engine::Vector2::ClampMagnitude(local - p->rect().center(), 110);
    });
    events->onUp.AddListener([self, knob](const engine::ui::PointerEventData&) {
        // Held at zero, so a lift without a counted press cannot make the number negative.
        if (UIDemoDriver* d = self.Get()) d->fingers_ = d->fingers_ > 0 ? d->fingers_ - 1 : 0;
        // Any lift recentres the knob, even with another finger still down; that finger's next
        // drag moves it again.
        if (engine::ui::RectTransform* k = knob.Get()) k->anchoredPosition = {};
    });
    // The Animator is optional; without one the window just never reports that it has opened.
    if (auto* a = root->GetComponent<engine::Animator>())
        a->AddEventListener("Finish", [report] { report("窗口已打开"); });
}

// The keys work through the widgets themselves and not through Report. Each handle is checked
// first, so a widget that has been destroyed merely loses its key.
void UIDemoDriver::Update() {
    engine::ui::Button* start = start_.Get();
    if (start && engine::Input::GetKeyDown(engine::Key::Return)) start->Click();
    engine::ui::Toggle* come = come_.Get();
    if (come && engine::Input::GetKeyDown(engine::Key::Space)) come->SetIsOn(!come->isOn());
    if (engine::ui::Slider* music = music_.Get()) {
        // Each press moves the slider by 5, which is a twentieth of the gauges' full fill.
        if (engine::Input::GetKeyDown(engine::Key::Left)) music->SetValue(music->value() - 5);
        if (engine::Input::GetKeyDown(engine::Key::Right)) music->SetValue(music->value() + 5);
    }
    if (engine::ui::Dropdown* difficulty = difficulty_.Get()) {
        if (engine::Input::GetKeyDown(engine::Key::Up))
            difficulty->SetValue(difficulty->value() - 1);
        if (engine::Input::GetKeyDown(engine::Key::Down))
            difficulty->SetValue(difficulty->value() + 1);
    }
    engine::ui::Dropdown* mode = mode_.Get();
    // One key both opens and closes the list, depending on its present state.
    if (mode && engine::Input::GetKeyDown(engine::Input::KeyFromName("D"))) {
        if (mode->IsExpanded())
            mode->Hide();
        else
            mode->Show();
    }
    // Rebuilt on every update, because the pointer and finger parts can change without a new
    // message.
    if (engine::ui::Text* status = status_.Get()) {
        const bool over = engine::ui::UIServer::Get().Events().IsPointerOverUI();
        status->SetText(lastEvent_ + "    指针在界面上: " + (over ? "是" : "否") +
                        "    按住的手指: " + std::to_string(fingers_));
    }
}
