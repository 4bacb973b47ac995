#include "furniture/Firniture_Bookshelf.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/RuleStudent.h"
#include "map/AreaPoint.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {
// Books it takes on the shelves before the headset turns up.
constexpr int kBooksForHeadset = 3;
}  // namespace

std::vector<engine::Handle<Firniture_Bookshelf>> Firniture_Bookshelf::bookshelfs;

void Firniture_Bookshelf::Awake() {
    Furniture_Table::Awake();
    // Shelves of earlier nights are gone by now: drop them so the list does not grow night by night.
    std::erase_if(bookshelfs, [](const engine::Handle<Firniture_Bookshelf>& h) { return !h; });
    bookshelfs.emplace_back(this);
}

void Firniture_Bookshelf::PickDown(Prop_Base* item) {
    Furniture_Table::PickDown(item);
    const auto books = std::count_if(bookshelfs.begin(), bookshelfs.end(), [](const auto& h) {
        return h && Prop_Base::IsTargetProp(h->Prop(), "SexBook");
    });
    if (books < kBooksForHeadset) return;
    for (const auto& h : bookshelfs)
        if (Firniture_Bookshelf* shelf = h.Get())
            if (Prop_Base* book = shelf->Prop()) book->Dead();
    Prop_Base* headset = PropRuleHelp::MakeProp("Prop/Headset", node()->position());
    Furniture_Table::PickDown(headset);
    StudentController* owner = PropRuleHelp::FirstPreferring(headset);
    if (headset) headset->relatedUnit = owner;
    // The shelf keeps calling the headset's owner; the call ends when she is gone.
    student = owner;
    inOperate = true;
    PlayerController::PlaySound("laugh");
    if (!owner) return;
    PropRuleHelp::Interest(owner, PropRuleHelp::RoomOf(this), node()->position());
    if (RuleStudent* rs = RuleStudent::Of(owner)) rs->SetNoThreat(999);
}

void Firniture_Bookshelf::InOperateUpdate() {
    auto* owner = dynamic_cast<StudentController*>(student.Get());
    if (!owner) {
        inOperate = false;
        return;
    }
    AreaPoint* room = PropRuleHelp::RoomOf(this);
    if (owner->Area() != room && owner->State() == UnitState::GRAND)
        PropRuleHelp::Interest(owner, room, node()->position());
}
