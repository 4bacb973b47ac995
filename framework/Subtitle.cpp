/*
 * Drops empty lines and passes the rest to the current subtitle server.
 */
#include "framework/Subtitle.h"

#include "framework/Seam.h"

void Subtitle::Show(const std::string& speaker, const std::string& line, float seconds) {
    if (line.empty()) return;
    if (Subtitle* s = Seam<Subtitle>::Get()) s->Say(speaker, line, seconds);
}
