#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/EnumText.h"
#include "framework/KVP.h"
#include "framework/Rank.h"
#include "framework/SetMat.h"
#include "framework/ShapeType.h"

namespace engine {
class Animator;
class MeshRenderer;
namespace ui {
class RectTransform;
}
}  // namespace engine

// Where a thing stands, for the distance helpers: points as they are, nodes by their position.
// Units add their own overload next to their class.
inline engine::Vector3 PosOf(engine::Vector3 p) { return p; }
inline engine::Vector3 PosOf(const engine::Node* n) { return n->position(); }
inline engine::Vector3 ForwardOf(const engine::Node* n) { return n->forward(); }

// The game's small helpers: formatting, range tests, random draws and picks, distances,
// mappings, colours and conversions between pair lists and dictionaries.
class Tool {
public:
    // ---- formatting
    static std::string ToOrder(int value);
    static std::string ToBase(int value, int toBase);
    static std::string IntToRoman(int value);
    static float NormalizeAngle(float angle);
    static std::string FillZero(int value, int digit);
    static std::string Ksegmentation(float value);
    static int TextLength(const std::string& text, int size = 1);
    // The member's display label, or its name when it has none.
    template <class E>
    static std::string GetEnumString(E value) {
        Used();
        return EnumText<E>::Label(value);
    }

    // ---- ranges and draws
    static bool In(int value, int a, int b);
    static bool In(float value, float a, float b, float allowError = 0);
    static bool In(engine::Vector3 value, engine::Vector3 a, engine::Vector3 b);
    static bool In2D(engine::Vector3 value, engine::Vector3 a, engine::Vector3 b);
    // A uniform draw in [0, 1] (both ends possible) below value.
    static bool Random01(float value = 0.5f);
    // A uniform draw in [0, 100] below value.
    static bool Random100(float value = 50);
    // [min, max), max excluded.
    static int RandomInt(int min, int max);
    // Exact halves go to the even neighbour.
    static float Round(float value, int digit = 1);
    static engine::Vector3 Round(engine::Vector3 value, int digit = 1);
    static int BoolArrStateCount(const std::vector<bool>& arr, bool state = true);
    static float Sum(const std::vector<float>& list);
    // E, D, B, A and S pick their own value; every other grade, and any non-grade, picks C.
    template <class R, class T>
    static T EnumValue(R rank, T E, T D, T C, T B, T A, T S) {
        Used();
        if constexpr (std::is_same_v<R, Rank>) {
            switch (rank) {
                case Rank::E: return E;
                case Rank::D: return D;
                case Rank::B: return B;
                case Rank::A: return A;
                case Rank::S: return S;
                default: return C;
            }
        }
        return C;
    }

    // ---- random picks (an empty list gives the empty value without drawing)
    template <class T>
    static T RandomTake(std::vector<T>& list, bool takeOut = false) {
        Used();
        if (list.empty()) return T{};
        int i = RandomInt(0, static_cast<int>(list.size()));
        T v = list[i];
        if (takeOut) list.erase(list.begin() + i);
        return v;
    }
    template <class T, class Pred,
              class = std::enable_if_t<std::is_invocable_r_v<bool, Pred, const T&>>>
    static T RandomTake(std::vector<T>& list, Pred match, bool takeOut = false) {
        Used();
        std::vector<T> matching;
        for (const auto& e : list)
            if (match(e)) matching.push_back(e);
        if (matching.empty()) return T{};
        T v = matching[RandomInt(0, static_cast<int>(matching.size()))];
        if (takeOut) {
            auto it = std::find(list.begin(), list.end(), v);
            if (it != list.end()) list.erase(it);
        }
        return v;
    }
    // Weighted pick; total is the sum of the weights. A draw that never drops below 0 picks the first.
    template <class T>
    static T RandomTake(const std::vector<KVP<T, float>>& list, float total, int& index) {
        std::vector<float> weights;
        std::vector<T> keys;
        for (const auto& p : list) {
            keys.push_back(p.key);
            weights.push_back(p.value);
        }
        return RandomTake(keys, weights, total, index);
    }
    template <class T>
    static T RandomTake(const std::vector<T>& list, const std::vector<float>& weight, float total,
                        int& index) {
        index = WeightedIndex(weight, total);
        return list[index];
    }
    // The element at position i of n weighs n - i.
    template <class T>
    static T NaturalWeightTake(std::vector<T>& list, bool takeOut = false) {
        int i = NaturalWeightIndex(static_cast<int>(list.size()));
        T v = list[i];
        if (takeOut) list.erase(list.begin() + i);
        return v;
    }
    static std::vector<int> RandomTakes(int lenght, int takeCount);
    template <class T>
    static std::vector<T> RandomTakes(const std::vector<T>& list, int takeCount) {
        std::vector<T> out;
        for (int i : RandomTakes(static_cast<int>(list.size()), takeCount)) out.push_back(list[i]);
        return out;
    }
    template <class T>
    static std::vector<T> RandomOrdering(const std::vector<T>& list) {
        Used();
        std::vector<std::pair<float, size_t>> keyed;
        for (size_t i = 0; i < list.size(); ++i)
            keyed.emplace_back(engine::Random::Range(0.0f, 100.0f), i);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        for (const auto& k : keyed) out.push_back(list[k.second]);
        return out;
    }

    // ---- geometry (horizontal means the x-z plane)
    template <class A, class B>
    static float LoginDis(const A& a, const B& b) {
        Used();
        return engine::Vector3::HorizontalDistance(PosOf(a), PosOf(b));
    }
    // b lies in front of a: (b - a) . a's forward > 0, in full 3D.
    template <class A, class B>
    static bool InFront(const A& a, const B& b) {
        Used();
        return engine::Vector3::Dot(PosOf(b) - PosOf(a), ForwardOf(a)) > 0;
    }
    // LoginDis less the student's body size (both sizes for two students); 999 when a student
    // no longer exists. A student type provides BodySizeOf(const S&) next to its class.
    template <class S>
    static float CollisionDis(engine::Vector3 point, const S* student) {
        if (!Alive(student)) return 999.0f;
        return LoginDis(point, student) - BodySizeOf(*student);
    }
    template <class S>
    static float CollisionDis(const S* student, engine::Vector3 point) {
        return CollisionDis(point, student);
    }
    template <class S>
    static float CollisionDis(const S* a, const S* b) {
        if (!Alive(a) || !Alive(b)) return 999.0f;
        return LoginDis(a, b) - BodySizeOf(*a) - BodySizeOf(*b);
    }
    // Length of the walkable path between the two points taken at height 0, plus the straight gap
    // from where the path ends to `to`; 0 when there is no path of two corners or more.
    static float NavDis(engine::Vector3 now, engine::Vector3 to);
    static float VectorAngle(engine::Vector2 from, engine::Vector2 to);
    static float PointToLineDis(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 target,
                                bool front = true);
    static float PointToVectorDis(engine::Vector3 p1, engine::Vector3 p2);
    static engine::Vector3 PointToLinePoint(engine::Vector3 start, engine::Vector3 end,
                                            engine::Vector3 point);
    static float LineToLineDis(engine::Vector3 seg1Start, engine::Vector3 seg1End,
                               engine::Vector3 seg2Start, engine::Vector3 seg2End);
    static float Mapping01(float min, float max, float value);
    static float Mapping(float min, float max, float value, float scale);
    static engine::Vector2 Mapping01(engine::Vector2 ldPoint, engine::Vector2 rtPoint,
                                     engine::Vector2 value);
    static engine::Vector2 Mapping(engine::Vector2 ldPoint, engine::Vector2 rtPoint,
                                   engine::Vector2 value, engine::Vector2 newMap);
    static engine::Vector3 Mult(engine::Vector3 a, engine::Vector3 b);
    static engine::Vector3 Div(engine::Vector3 a, engine::Vector3 b);
    static engine::Vector2 Div(engine::Vector2 a, engine::Vector2 b);
    static engine::Vector2 Vector3To2(engine::Vector3 v) { return {v.x, v.z}; }
    static engine::Vector3 Vector2To3(engine::Vector2 v) { return {v.x, 0, v.y}; }
    // A point on the outline of a shape inscribed in an element of that size and pivot; vector is
    // the direction in normalised element coordinates (x left 0 to right 1, y top 0 to bottom 1).
    static engine::Vector2 RectLocPos(engine::Vector2 sizeDelta, engine::Vector2 pivot,
                                      engine::Vector2 vector,
                                      ShapeType shape = ShapeType::Rectangle);
    // anchor: the nine text anchors numbered row by row from the upper left (0) to the lower right (8).
    static engine::Vector2 RectLocPos(engine::Vector2 sizeDelta, engine::Vector2 pivot, int anchor,
                                      ShapeType shape = ShapeType::Rectangle);

    // ---- colours (alpha ignored by the measures)
    static float ColorDistance(engine::Color a, engine::Color b);
    static engine::Color ColorLerp(engine::Color a, engine::Color b, float speed);
    static float ColorLight(engine::Color c);
    static engine::Color ColorMin(engine::Color a, engine::Color b);
    static engine::Color ColorMin(float a, engine::Color b);
    static engine::Color ColorMin(engine::Color a, float b);
    static engine::Color ColorMax(engine::Color a, engine::Color b);
    static engine::Color ColorMax(float a, engine::Color b);
    static engine::Color ColorMax(engine::Color a, float b);
    static const std::vector<engine::Color>& colorList();

    // ---- scene
    static engine::Node* GetChild(engine::Node* node, const std::vector<int>& values);
    static void ForEach(engine::Node* node, const std::function<void(engine::Node*)>& action);
    static void ForEach(engine::Node* node, const std::function<void(engine::Node*, int)>& action);
    template <class T>
    static void ForEach(engine::Node* node, const std::function<void(T*)>& action) {
        ForEach(node, [&](engine::Node* child) { action(child->GetComponent<T>()); });
    }

    // ---- rendering
    // A model's renderers: the first in its own subtree, then the first in each child's subtree.
    static std::vector<engine::MeshRenderer*> GetRendererGroup(engine::Node* node);
    // Opens a batch on a group (needs at least one renderer), loading the first one's overrides.
    static SetMat& StartSetMat(const std::vector<engine::MeshRenderer*>& list);
    static SetMat& StartSetMat(engine::MeshRenderer* item);
    // pos strictly inside the element's rectangle: world position plus its local rectangle,
    // the element's scale not applied.
    static bool InRectTransform(engine::Vector2 pos, const engine::ui::RectTransform* rect);

    // ---- input and animation
    // The first held key in code order; 0 when none is held.
    static engine::KeyCode GetKeyDownCode();
    // Sum of the lengths of the animator's clips whose names contain name, over its speed.
    static float GetAnimStateLenght(const engine::Animator* anim, const std::string& name);

    // ---- collections
    template <class T, class K>
    static std::vector<T> Keys(const std::vector<KVP<T, K>>& list) {
        std::vector<T> out;
        for (const auto& p : list) out.push_back(p.key);
        return out;
    }
    template <class T, class K>
    static std::vector<K> Values(const std::vector<KVP<T, K>>& list) {
        std::vector<K> out;
        for (const auto& p : list) out.push_back(p.value);
        return out;
    }
    template <class K, class V>
    static std::vector<KVP<K, V>> ToList(const std::map<K, V>& dic) {
        std::vector<KVP<K, V>> out;
        for (const auto& [k, v] : dic) out.emplace_back(k, v);
        return out;
    }
    template <class K, class V>
    static std::map<K, V> ToDictionary(const std::vector<KVP<K, V>>& list) {
        std::map<K, V> out;
        for (const auto& p : list) out.emplace(p.key, p.value);
        return out;
    }
    template <class K, class V>
    static std::map<K, V> ToDictionary(const std::vector<V>& list,
                                       const std::function<K(const V&)>& func) {
        std::map<K, V> out;
        for (const auto& v : list) out.emplace(func(v), v);
        return out;
    }
    // Each element's text followed by interval, the last one included.
    template <class T>
    static std::string ToString(const std::vector<T>& list, const std::string& interval) {
        std::ostringstream ss;
        for (const auto& e : list) ss << e << interval;
        return ss.str();
    }

private:
    template <class S>
    static bool Alive(const S* s) {
        return s && s->alive();
    }
    // Logs "创建Tool" the first time the library is used.
    static void Used();
    static int WeightedIndex(const std::vector<float>& weight, float total);
    static int NaturalWeightIndex(int n);
};
