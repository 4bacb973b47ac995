/*
 * Describes one kind of furniture as data and converts it to and from Json. A furniture's cfg may
 * be null, a path to a shared asset or an inline object, and Read handles each form in turn.
 */
#include "furniture/Furniture_Data.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "framework/ResManager.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Asset<Furniture_Data>("Furniture_Data")
                             .Field("furnitureName", &Furniture_Data::furnitureName)
                             .Field("audioPath", &Furniture_Data::audioPath)
                             .Field("audioRange", &Furniture_Data::audioRange)
                             .Field("audioTime", &Furniture_Data::audioTime)
                             .Field("provideProp", &Furniture_Data::provideProp)
                             .Field("flags", &Furniture_Data::flags)
                             .Done();
}

// A linear search through the listed flags; an unlisted flag reads as false.
bool Furniture_Data::operator[](FurnitureFlag flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

namespace engine {
bool FieldCodec<std::shared_ptr<Furniture_Data>>::Read(const Json& j,
                                                       std::shared_ptr<Furniture_Data>& v,
                                                       ReadContext& ctx, const std::string& key) {
    if (j.isNull()) {
        v.reset();
        return true;
    }
    if (j.isString()) {
        // Kinds are shared by every piece of that furniture and never written during play.
        static ResManager::Dic<Furniture_Data> kinds;
        // Furniture naming the same path shares one object through this cache, so changing it
        // would affect them all. A failed load leaves v null.
        v = ResManager::LoadRes<Furniture_Data>(j.asString(), &kinds, true);
        if (!v) return ctx.Fail(key, "furniture data \"" + j.asString() + "\" could not be loaded");
        return true;
    }
    if (!j.isObject()) return ctx.Fail(key, "expected a furniture data path or object");
    // Inline data gets its own object, assigned only after a full read, so a failure leaves v as
    // it was.
    auto data = std::make_shared<Furniture_Data>();
    if (!TypeRegistry::Of<Furniture_Data>()->Read(data.get(), j, ctx)) return false;
    v = data;
    return true;
}

// Writes the data inline even if it was read from a path; null becomes Json null.
Json FieldCodec<std::shared_ptr<Furniture_Data>>::Write(const std::shared_ptr<Furniture_Data>& v) {
    return v ? TypeRegistry::Of<Furniture_Data>()->Write(v.get()) : Json();
}
}  // namespace engine
