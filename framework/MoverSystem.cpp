/*
 * Ticks the movers in list order and erases a finished one when a walk next reaches it. Removal
 * during a walk only stops the mover, so the walk's index stays valid.
 */
#include "framework/MoverSystem.h"

void MoverSystem::Update() {
    Advance();
    walking_ = true;
    walkEnd_ = list.size();  // movers added during the walk wait for the next frame
    size_t i = 0;
    while (i < walkEnd_ && i < list.size()) {
        // This copy keeps the mover alive while its callback runs, even if the callback clears the
        // list.
        std::shared_ptr<I_LoginMover> m = list[i];
        if (m->InAction()) {
            m->TickTimer(tick);
            ++i;
        } else {
            list.erase(list.begin() + i);
            --walkEnd_;
        }
    }
    walking_ = false;
}

void MoverSystem::Append(std::shared_ptr<I_LoginMover> m) { list.push_back(std::move(m)); }

void MoverSystem::RemoveFirst(const void* obj) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->InAction() || !list[i]->Equal(obj)) continue;
        list[i]->Stop();
        if (!walking_) list.erase(list.begin() + i);  // a walk in progress drops it itself
        return;
    }
}

// Runs backwards so that erasing does not shift entries still to be checked.
void MoverSystem::RemoveMover(const void* obj) {
    for (size_t i = list.size(); i-- > 0;) {
        if (!list[i]->Equal(obj)) continue;
        list[i]->Stop();
        if (!walking_) list.erase(list.begin() + i);
    }
}

void MoverSystem::ClearMover() {
    for (auto& m : list) m->Stop();
    list.clear();
    // Ends a walk in progress, even if movers are appended before it resumes.
    walkEnd_ = 0;
}
