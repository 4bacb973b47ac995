/*
 * Implements the Json value and moves it to and from text with nlohmann's library. Parse feeds the
 * library's events to a Builder, which grows the tree in place and tracks the current key for
 * error messages; Dump converts the tree to the library's ordered type and prints that. Object
 * members sit in a vector in written order, so key lookup is a linear scan.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using nj = nlohmann::ordered_json;

// Widening 0.1f directly would give 0.10000000149011612. Printing it as the shortest float text,
// "0.1", and reading that back as a double gives 0.1. One byte of the buffer is held back for the
// terminator strtod needs.
Json::Json(float f) : type_(Type::Float) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
    *res.ptr = 0;
    f_ = std::strtod(buf, nullptr);
}

std::int64_t Json::asInt() const {
    // Bools, strings, containers and null never set i_, so they read as 0.
    if (type_ != Type::Float) return i_;
    // Saturates: a cast of a double beyond the range is undefined.
    constexpr double kLimit = 9.2e18;
    // Only NaN differs from itself; it becomes 0.
    if (!(f_ == f_)) return 0;
    // The limit lies slightly below 2^63, about 9.223e18, so a value such as 9.21e18 already
    // saturates.
    if (f_ >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (f_ <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(f_);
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

// A null value turns into an array on its first append, as set turns one into an object.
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

// Appending may move the members, so pointers obtained from find must not be kept across a call
// that adds a key.
void Json::set(const std::string& key, Json v) {
    if (type_ == Type::Null) type_ = Type::Object;
    if (Json* existing = find(key)) {
        *existing = std::move(v);
        return;
    }
    members_.emplace_back(key, std::move(v));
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

namespace {

// Builds our tree straight from the parser's events and remembers where it is, so an error can
// name the line, the column and the key being read.
class Builder : public nlohmann::json_sax<nj> {
public:
    Builder(Json& root, std::string_view text) : root_(root), text_(text) {}

    bool null() override { return Add(Json()); }
    bool boolean(bool v) override { return Add(Json(v)); }
    bool number_integer(std::int64_t v) override { return Add(Json(v)); }
    bool number_unsigned(std::uint64_t v) override {
        // Beyond the signed range it keeps its magnitude as a float rather than wrapping.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(Json(static_cast<double>(v)));
        return Add(Json(static_cast<std::int64_t>(v)));
    }
    bool number_float(double v, const std::string&) override { return Add(Json(v)); }
    bool string(std::string& v) override { return Add(Json(std::move(v))); }
    bool binary(binary_t&) override { return Add(Json()); }
    bool start_object(std::size_t) override { return Open(Json::Object()); }
    bool key(std::string& k) override {
        key_ = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::Array()); }
    bool end_array() override { return Close(); }
    // Returning false stops the parser. The first message is kept, so a later one cannot hide the
    // original cause.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        if (error_.empty()) error_ = Where(position) + Reason(ex.what());
        return false;
    }
    const std::string& error() const { return error_; }

private:
    static constexpr size_t kMaxDepth = 512;  // deeper documents are no asset of ours

    // Stores a finished value where the parser stands: as the root, as the next array item, or
    // under the key read last. A repeated key replaces the earlier value in its place.
    bool Add(Json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Json& top = *stack_.back();
        if (top.isArray()) {
            top.push_back(std::move(v));
        } else {
            top.set(key_, std::move(v));
        }
        return true;
    }
    // Finds the container that Add has just stored. The pointer stays valid while it is on the
    // stack, because nothing is appended to a parent until its open child has closed.
    Json* Last() {
        if (stack_.empty()) return &root_;
        Json& top = *stack_.back();
        return top.isArray() ? &top[top.size() - 1] : top.find(key_);
    }
    bool Open(Json container) {
        if (stack_.size() >= kMaxDepth) {
            if (error_.empty())
                error_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        // The path is taken before Add, while the array's size still equals the index of the
        // incoming item. For {"units":[[1]]} the entries are an empty string, "units" and
        // "units[0]".
        keys_.push_back(stack_.empty() || stack_.back()->isArray() ? PathOfNext() : key_);
        Add(std::move(container));
        // A nested container is filled where it was stored, not where it was made.
        stack_.push_back(Last());
        return true;
    }
    // Without restoring the key, an error after the inner object in {"a":{"b":1} would be reported
    // under "b" instead of "a". An array parent needs nothing restored, since its path comes from
    // its size.
    bool Close() {
        // Back in the parent object, its current key is the one this container sat under.
        if (stack_.size() >= 2 && stack_[stack_.size() - 2]->isObject()) key_ = keys_.back();
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }
    // The key an array item is read under: its array's key with the index.
    std::string PathOfNext() const {
        if (stack_.empty()) return {};
        return keys_.back() + "[" + std::to_string(stack_.back()->size()) + "]";
    }
    std::string Where(std::size_t position) const {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < position && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string at = "line " + std::to_string(line) + ", column " + std::to_string(column);
        // Inside an array the item's index is named. In an object with no key read yet, such as
        // the one opened by [{, the container's own path, "[0]", is used.
        std::string key = stack_.empty()             ? std::string()
                          : stack_.back()->isArray() ? PathOfNext()
                          : key_.empty()             ? keys_.back()
                                                     : key_;
        if (!key.empty()) at += ", key \"" + key + "\"";
        return at + ": ";
    }
    // The library's text without its "[json.exception...]" tag and its own position.
    static std::string Reason(std::string what) {
        if (what.rfind("[json.exception.", 0) == 0) {
            auto close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
        }
        auto colon = what.find(": ");
        if (what.rfind("parse error", 0) == 0 && colon != std::string::npos)
            what.erase(0, colon + 2);
        return what;
    }

    Json& root_;
    std::string_view text_;
    std::vector<Json*> stack_;
    std::vector<std::string> keys_;
    std::string key_;
    std::string error_;
};

}  // namespace

bool Json::Parse(const std::string& text, Json& out, std::string& error) {
    std::string_view view(text);
    // Files written by other tools may start with a UTF-8 byte-order mark.
    if (view.size() >= 3 && static_cast<unsigned char>(view[0]) == 0xEF &&
        static_cast<unsigned char>(view[1]) == 0xBB && static_cast<unsigned char>(view[2]) == 0xBF)
        view.remove_prefix(3);
    // Built aside and moved out only on success, so a failed parse leaves the caller's value
    // untouched.
    Json parsed;
    Builder builder(parsed, view);
    if (!nj::sax_parse(view.begin(), view.end(), &builder) || !builder.error().empty()) {
        error = builder.error().empty() ? "not a JSON document" : builder.error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string Json::Dump(bool pretty) const {
    // An indent of -1 keeps everything on one line. Invalid UTF-8 is written as the replacement
    // character, where the library's default would throw.
    return ToNlohmann(*this).dump(pretty ? 2 : -1, ' ', false, nj::error_handler_t::replace);
}

}  // namespace engine
