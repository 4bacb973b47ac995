/*
 * Sends a line to the window serving the seam, or else to the log.
 */
#include "units/DialogueLine.h"

#include "engine/core/Log.h"
#include "framework/Seam.h"

void DialogueLine::Show(const std::string& text, float time) {
    if (DialogueLine* d = Seam<DialogueLine>::Get())
        d->Creat(text, time);
    else
        engine::Log::Warning("对话: " + text);
}
