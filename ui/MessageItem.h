#pragma once
#include <string>
#include <vector>

// One sender of the message view with its numbered messages. The item keeps its own copies.
class MessageItem {
public:
    std::string name;
    std::vector<std::string> messages;
    bool haveNew = true;
    // Gone at the start of every night (students and notice boards); built-in senders stay.
    bool canClear = true;

    // Later posts go after the earlier ones and mark the sender unread again.
    void Append(const std::vector<std::string>& more);
    // "1.first\n2.second\n": what the view's main label shows.
    std::string MainText() const;
};
