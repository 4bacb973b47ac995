#pragma once
// A choice among texts. A click opens the list on top of the canvas; picking an entry sets the
// value and closes it, a press anywhere else just closes it. The change event fires only on a
// real change.
#include <string>
#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Dropdown : public Selectable {
public:
    UIEvent<int> onValueChanged;
    std::vector<std::string> options;
    NodeRef captionText;  // shows the chosen option
    float itemHeight = 60;
    int fontSize = 32;
    Color listColor{0.12f, 0.12f, 0.14f, 0.96f};
    Color itemColor{0.22f, 0.22f, 0.26f, 1};

    int value() const { return value_; }
    // Clamped to the options; -1 with no options.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    // The open list's node ("<name> List", a child of the canvas root), or null.
    Node* List() const { return list_.Get(); }

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kPointerClick;
    }
    void OnPointerClick(const PointerEventData&) override;
    void Awake() override;
    void OnDisable() override;

private:
    friend class UITypes;
    int Constrain(int v) const;
    int value_ = 0;
    Handle<Node> list_, blocker_;
};

}  // namespace engine::ui
