/*
 * Reads JSON input files and their optional fields, where a missing field or one of the wrong type
 * gives the fallback.
 */
#include "tools/audiomake/Recipe.h"

#include <cstdio>

#include "engine/core/Resources.h"

bool Recipe::Read(const std::string& file, engine::Json& out, std::string& error) {
    std::string text;
    if (!engine::Resources::ReadFile(file, text)) {
        error = "cannot read " + file;
        return false;
    }
    if (!engine::Json::Parse(text, out, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

const engine::Json& Recipe::Member(const engine::Json& o, const std::string& key) {
    // Shared empty value, so lookups can be chained through missing members without a null check.
    static const engine::Json none;
    const engine::Json* v = o.isObject() ? o.find(key) : nullptr;
    return v ? *v : none;
}

double Recipe::Number(const engine::Json& o, const char* key, double fallback) {
    const engine::Json& v = Member(o, key);
    return v.isNumber() ? v.asDouble() : fallback;
}

std::string Recipe::Text(const engine::Json& o, const char* key, const std::string& fallback) {
    const engine::Json& v = Member(o, key);
    return v.isString() ? v.asString() : fallback;
}

std::string Recipe::Arg(double v) {
    char buf[32];
    // Four significant digits: 0.61237 becomes 0.6124, and 10000 becomes 1e+04.
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}
