/*
 * Reads the shared materials from JSON and hands them out by name. Loading fills a separate map
 * and swaps it in only when each entry has passed the reflected read and the shader lookup, so
 * callers see either the old set or the whole new one. The authored palette is a single static
 * object that reloads when the resource root changes, which makes pointers from earlier lookups
 * invalid after such a change.
 */
#include "engine/render/MaterialPalette.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/render/ShaderCatalog.h"

namespace engine {

namespace {

// Load reads entries through this registration, so a new Entry field also needs a line here before
// a file can set it.
const bool kRegistered =
    TypeRegistry::Struct<MaterialPalette::Entry>("MaterialPaletteEntry")
        .Field("shader", &MaterialPalette::Entry::shader)
        .Field("color", &MaterialPalette::Entry::color)
        .Field("pattern", &MaterialPalette::Entry::pattern, 0, 2)
        .Field("patternScale", &MaterialPalette::Entry::patternScale, 0.01, 100)
        .Field("patternDepth", &MaterialPalette::Entry::patternDepth, 0, 1)
        .Done();

}  // namespace

bool MaterialPalette::Load(const std::string& file, std::string& error) {
    std::string text;
    Json doc;
    if (!Resources::ReadFile(file, text)) {
        error = file + ": cannot be read";
        return false;
    }
    if (!Json::Parse(text, doc, error)) {
        error = file + ": " + error;
        return false;
    }
    const Json* materials = doc.find("materials");
    if (!doc.isObject() || doc.size() != 1 || !materials || !materials->isObject()) {
        error = file + ": expected one key \"materials\" holding an object of named materials";
        return false;
    }
    ReadContext ctx;
    ctx.file = file;
    std::map<std::string, Entry> read;
    for (const auto& [name, j] : materials->members()) {
        Entry e;
        if (!TypeRegistry::Of<Entry>()->Read(&e, j, ctx)) {
            error = ctx.error + " (material \"" + name + "\")";
            return false;
        }
        if (!ShaderCatalog::Find(e.shader)) {
            error = file + ": material \"" + name + "\": no shader \"" + e.shader + "\"";
            return false;
        }
        read[name] = e;
    }
    entries_ = std::move(read);
    return true;
}

const MaterialPalette::Entry* MaterialPalette::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

const MaterialPalette& MaterialPalette::Authored() {
    static MaterialPalette palette;
    static std::string readFrom = "\n";  // no root is ever this
    if (Resources::Root() != readFrom) {
        // The root is remembered before loading, so a bad file is logged once rather than on each
        // call.
        readFrom = Resources::Root();
        // Cleared up front: Load leaves the entries alone on failure, and the old root's materials
        // would otherwise live on.
        palette.entries_.clear();
        const std::string file = Resources::FileFor("Materials");
        std::string error;
        if (Resources::Exists("Materials") && !palette.Load(file, error)) Log::Error(error);
    }
    return palette;
}

}  // namespace engine
