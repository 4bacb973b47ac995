#include "engine/core/Json.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine {

using nj = nlohmann::ordered_json;

Json::Json(float f) : type_(Type::Float) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
    *res.ptr = 0;
    f_ = std::strtod(buf, nullptr);
}

const char* Json::typeName() const {
    switch (type_) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Int: return "integer";
        case Type::Float: return "number";
        case Type::String: return "string";
        case Type::Array: return "array";
        case Type::Object: return "object";
    }
    return "?";
}

void Json::push_back(Json v) {
    if (type_ == Type::Null) type_ = Type::Array;
    items_.push_back(std::move(v));
}

const Json* Json::find(const std::string& key) const {
    for (const auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

Json* Json::find(const std::string& key) {
    for (auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

void Json::set(const std::string& key, Json v) {
    if (type_ == Type::Null) type_ = Type::Object;
    if (Json* existing = find(key)) {
        *existing = std::move(v);
        return;
    }
    members_.emplace_back(key, std::move(v));
}

static Json FromNlohmann(const nj& n) {
    switch (n.type()) {
        case nj::value_t::null: return Json();
        case nj::value_t::boolean: return Json(n.get<bool>());
        case nj::value_t::number_integer: return Json(n.get<std::int64_t>());
        case nj::value_t::number_unsigned:
            return Json(static_cast<std::int64_t>(n.get<std::uint64_t>()));
        case nj::value_t::number_float: return Json(n.get<double>());
        case nj::value_t::string: return Json(n.get<std::string>());
        case nj::value_t::array: {
            Json a = Json::Array();
            for (const auto& e : n) a.push_back(FromNlohmann(e));
            return a;
        }
        case nj::value_t::object: {
            Json o = Json::Object();
            for (auto it = n.begin(); it != n.end(); ++it)
                o.set(it.key(), FromNlohmann(it.value()));
            return o;
        }
        default: return Json();
    }
}

static nj ToNlohmann(const Json& j) {
    switch (j.type()) {
        case Json::Type::Null: return nullptr;
        case Json::Type::Bool: return j.asBool();
        case Json::Type::Int: return j.asInt();
        case Json::Type::Float: return j.asDouble();
        case Json::Type::String: return j.asString();
        case Json::Type::Array: {
            nj a = nj::array();
            for (const auto& e : j.items()) a.push_back(ToNlohmann(e));
            return a;
        }
        case Json::Type::Object: {
            nj o = nj::object();
            for (const auto& [k, v] : j.members()) o[k] = ToNlohmann(v);
            return o;
        }
    }
    return nullptr;
}

bool Json::Parse(const std::string& text, Json& out, std::string& error) {
    std::string_view view(text);
    // Files written by other tools may start with a UTF-8 byte-order mark.
    if (view.size() >= 3 && static_cast<unsigned char>(view[0]) == 0xEF &&
        static_cast<unsigned char>(view[1]) == 0xBB && static_cast<unsigned char>(view[2]) == 0xBF)
        view.remove_prefix(3);
    try {
        out = FromNlohmann(nj::parse(view.begin(), view.end()));
        return true;
    } catch (const nj::parse_error& e) {
        error = e.what();
        return false;
    }
}

std::string Json::Dump(bool pretty) const {
    return ToNlohmann(*this).dump(pretty ? 2 : -1, ' ', false, nj::error_handler_t::replace);
}

}  // namespace engine
