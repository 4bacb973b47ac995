#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "framework/EnumText.h"

// Reads an enumeration that has an EnumText table by member name ("SS") or by number, and writes
// the name, so authored files stay readable. Specialise FieldCodec<E> by deriving from it.
template <class E>
struct NamedEnumCodec {
    static bool Read(const engine::Json& j, E& v, engine::ReadContext& ctx,
                     const std::string& key) {
        const EnumEntry* e = FindEnumEntry(EnumText<E>::table, j);
        if (!e) {
            std::string names;
            for (const EnumEntry& m : EnumText<E>::table) names += std::string(" ") + m.name;
            return ctx.Fail(key, "expected one of" + names);
        }
        v = static_cast<E>(e->value);
        return true;
    }
    static engine::Json Write(E v) { return engine::Json(EnumText<E>::Name(v)); }
};
