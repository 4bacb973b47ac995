#pragma once
#include <string>
#include <vector>

// The windows' icons and button pictures, drawn as white shapes that the layouts tint.
class WndSprites {
public:
    static constexpr const char* kFolder = "UI/Wnd";
    // Every sprite's name, as the layouts ask for it under kFolder.
    static std::vector<std::string> Names();
    // Writes every sprite as <dataDir>/UI/Wnd/<name>.png; false with the failing file in error.
    static bool WriteAll(const std::string& dataDir, std::string& error);
};
