#pragma once
#include <string>

// Where the words of a voice line are shown while it plays. The subtitle bar serves it
// (Seam<Subtitle>); with nothing serving it a line simply goes unshown.
class Subtitle {
public:
    virtual ~Subtitle() = default;
    virtual void Say(const std::string& speaker, const std::string& line, float seconds) = 0;

    // Shows "speaker：line" for `seconds`; an empty line shows nothing.
    static void Show(const std::string& speaker, const std::string& line, float seconds);
};
