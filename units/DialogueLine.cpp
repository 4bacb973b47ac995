#include "units/DialogueLine.h"

#include "engine/core/Log.h"

void DialogueLine::Show(const std::string& text, float time) {
    if (server)
        server->Creat(text, time);
    else
        engine::Log::Warning("对话: " + text);
}
