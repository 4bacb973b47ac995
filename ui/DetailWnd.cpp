/*
 * Fills the guide once, when the window is first initialised: RowTexts turns a definition into its
 * label texts, and FirstInitWnd writes them into one instantiated row per roster template.
 */
#include "ui/DetailWnd.h"

#include "campaign/OutpostManager.h"
#include "campaign/StudentTemplete.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<DetailWnd>("DetailWnd")
                             .Field("temp", &DetailWnd::temp)
                             .Field("layout", &DetailWnd::layout)
                             .Field("Jump", &DetailWnd::Jump)
                             .Done();
}  // namespace

std::vector<std::string> DetailWnd::RowTexts(const UnitData_SO& d) {
    // All seven slots exist from the start, so a student without attributes still gets her name
    // and six blanks, and FirstInitWnd can index up to kLabels.
    std::vector<std::string> out{d.name, "", "", "", "", "", ""};
    if (!d.AttrCfg) return out;
    const UnitAttrData_SO& a = *d.AttrCfg;
    out[1] = EnumText<StuTerrorEnum>::Label(a.terrorType);
    for (size_t i = 0; i < a.ShowNoThreatProp.size(); ++i)
        out[2] += (i ? "/n " : "") + a.ShowNoThreatProp[i];
    out[3] = a.ShowSkill;
    out[4] = a.ShowPurifer;
    out[5] = a.ShowReWard;
    out[6] = a.ShowOther;
    return out;
}

void DetailWnd::FirstInitWnd() {
    OutpostManager* m = OutpostManager::Instance();
    if (!m) return;
    for (const auto& t : m->studentTemplete) {
        engine::Node* row = engine::Resources::Instantiate(temp, layout.get());
        if (!row) {
            engine::Log::Error("学生详情: 行模板无法创建: " + temp);
            return;
        }
        row->SetName(t->Identifier());
        const std::vector<std::string> texts = RowTexts(*t->ParallelData());
        // Bounded by the row's children as well: a template with five labels shows the first five
        // texts and drops the rest.
        for (int i = 0; i < kLabels && i < static_cast<int>(row->Children().size()); ++i)
            WndRootTool::SetText(row->Children()[i], texts[i]);
    }
    // The layout is rebuilt once after the last row, not for each one.
    if (engine::Node* l = layout.get())
        if (auto* group = l->GetComponent<engine::ui::LayoutGroup>()) group->Rebuild();
}
