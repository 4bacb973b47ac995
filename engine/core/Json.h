#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A JSON value that keeps object keys in written order. Game code reads and writes documents
// through it; parsing and printing live in the engine.
class Json {
public:
    enum class Type { Null, Bool, Int, Float, String, Array, Object };

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : type_(Type::Bool), b_(b) {}
    Json(int i) : type_(Type::Int), i_(i) {}
    Json(std::int64_t i) : type_(Type::Int), i_(i) {}
    // Stored as the shortest decimal that reads back as f, so 0.1f is written 0.1.
    Json(float f);
    Json(double f) : type_(Type::Float), f_(f) {}
    Json(const char* s) : type_(Type::String), s_(s) {}
    Json(std::string s) : type_(Type::String), s_(std::move(s)) {}
    static Json Array() {
        Json j;
        j.type_ = Type::Array;
        return j;
    }
    static Json Object() {
        Json j;
        j.type_ = Type::Object;
        return j;
    }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Float; }
    bool isInt() const { return type_ == Type::Int; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    const char* typeName() const;

    bool asBool() const { return b_; }
    // A float is truncated toward zero and saturates at the integer range.
    std::int64_t asInt() const;
    double asDouble() const { return type_ == Type::Int ? static_cast<double>(i_) : f_; }
    float asFloat() const { return static_cast<float>(asDouble()); }
    const std::string& asString() const { return s_; }

    // Arrays.
    size_t size() const { return type_ == Type::Object ? members_.size() : items_.size(); }
    const Json& operator[](size_t i) const { return items_[i]; }
    Json& operator[](size_t i) { return items_[i]; }
    void push_back(Json v);
    const std::vector<Json>& items() const { return items_; }

    // Objects.
    const Json* find(const std::string& key) const;
    Json* find(const std::string& key);
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    // Sets or appends the key, keeping the first position of an existing key.
    void set(const std::string& key, Json v);
    const std::vector<std::pair<std::string, Json>>& members() const { return members_; }

    // Parses text; on failure returns false and a message with the line and column.
    static bool Parse(const std::string& text, Json& out, std::string& error);
    // Compact (no indentation) unless pretty.
    std::string Dump(bool pretty = false) const;

private:
    Type type_ = Type::Null;
    bool b_ = false;
    std::int64_t i_ = 0;
    double f_ = 0;
    std::string s_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace engine
