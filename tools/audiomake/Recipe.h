#pragma once
#include <string>

#include "engine/core/Json.h"

// Reading the tool's input files: a whole JSON file with a message naming it when it is
// missing or malformed, and optional fields with their fallbacks.
class Recipe {
public:
    static bool Read(const std::string& file, engine::Json& out, std::string& error);
    static const engine::Json& Member(const engine::Json& o, const std::string& key);
    static double Number(const engine::Json& o, const char* key, double fallback);
    static std::string Text(const engine::Json& o, const char* key,
                            const std::string& fallback = "");
    // A number as a program argument: short, and the same text for the same value.
    static std::string Arg(double v);
};
