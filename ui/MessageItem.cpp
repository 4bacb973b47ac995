/*
 * Joins a sender's messages into one numbered text and takes in later posts, marking the sender
 * unread.
 */
#include "ui/MessageItem.h"

void MessageItem::Append(const std::vector<std::string>& more) {
    messages.insert(messages.end(), more.begin(), more.end());
    haveNew = true;
}

std::string MessageItem::MainText() const {
    std::string out;
    for (size_t k = 0; k < messages.size(); ++k)
        out += std::to_string(k + 1) + "." + messages[k] + "\n";
    return out;
}
