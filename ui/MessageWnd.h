#pragma once
#include <string>
#include <vector>

#include "engine/core/NodeRef.h"
#include "ui/MessageItem.h"
#include "ui/WindowRoot.h"

// The tablet's message view: senders paged over the buttons of buttonGroup (their count is the
// page size), with the game's five built-in senders, one per student of the night and whatever
// the notice boards post. Game time runs at half speed while it is open. A sender counts as read
// once the open view has shown it; the tablet's message mark stays while any sender is unread.
// A page beyond the page buttons is clamped to the last one.
class MessageWnd : public WindowRoot<MessageWnd> {
public:
    static constexpr float kOpenTimeScale = 0.5f;
    // The power store a full battery shows.
    static constexpr float kFullPower = 24000;

    engine::NodeRef timeText, reminText, titleText, mainText, BatteryImage, buttonGroup, pagGroup;
    float recordTimeScale = 1;
    std::vector<MessageItem> messageDic;
    int nowPag = 0, nowItem = 0;

    // Appends under the sender of that name (a new one goes last) and shows it.
    static void AddMessage(const std::string& name, const std::vector<std::string>& messages,
                           bool canClear = true);
    // A new night: the last night's students and posts go, tonight's students come.
    static void InitMessages();
    static void StudentMessage();

    void SetPag(int p);
    void SetItem(int i);
    // Buttons per page and page buttons, as laid out.
    int PageSize() const;
    int PageCount() const;

    void FirstInitWnd() override;
    void InitWnd() override;
    void UnInitWnd() override;
    void Update() override;

private:
    void Add(const std::string& name, const std::vector<std::string>& messages, bool canClear);
    void AddBuiltIn();
    void OnGameEnd();
    void ShowTabletMark() const;
    engine::Node* SenderButton(int i) const;
    engine::Node* PageButton(int p) const;
};
