#pragma once
#include <string>

// Where the night's spoken lines and hints are shown. The dialogue window serves it
// (Seam<DialogueLine>); until one does, a line goes to the log as a warning, so the trace still
// shows it.
class DialogueLine {
public:
    virtual ~DialogueLine() = default;
    virtual void Creat(const std::string& text, float time) = 0;

    static void Show(const std::string& text, float time);
};
