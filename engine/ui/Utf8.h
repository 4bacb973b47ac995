#pragma once
// UTF-8 helpers: the UI stores strings as UTF-8 and lays out code points; lengths the game
// reads count UTF-16 units so typewriter prefixes line up with the authored texts.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

class Utf8 {
public:
    // Malformed bytes decode to U+FFFD one byte at a time, so a bad string still shows.
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t cp);
    static std::size_t Utf16Length(std::string_view text);
};

}  // namespace engine::ui
