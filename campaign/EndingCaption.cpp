/*
 * Passes a caption request to the serving window, or logs its number without one.
 */
#include "campaign/EndingCaption.h"

#include <string>

#include "engine/core/Log.h"

void EndingCaption::Show(CaptionEnum type) {
    if (server_) {
        server_->Creat(type);
        return;
    }
    engine::Log::Warning("字幕" + std::to_string(static_cast<int>(type)) + "没有窗口可以显示");
}
