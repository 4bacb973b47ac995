/*
 * Formats numbers, tests ranges, draws random picks, measures points and lines, compares colours
 * and looks up child nodes and renderers. The private weighted draws return an index, which the
 * header's templates turn into an element. StartSetMat hands out one static batch and refills the
 * block shared with SetMat, so a second call replaces the first batch. Many entry points call
 * Used, directly or through another helper, to log the library's first use once.
 */
#include "framework/Tool.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavigationServer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

void Tool::Used() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    engine::Log::Warning("创建Tool");
}

std::string Tool::ToOrder(int value) {
    Used();
    if (value == 1) return "1st";
    if (value == 2) return "2nd";
    if (value == 3) return "3rd";
    return std::to_string(value) + "th";
}

// toBase must be from 2 to 16: digits holds sixteen characters, and base 1 would never shrink u.
// For example, 10 in base 2 gives "1010" and -1 in base 16 gives "ffffffff".
std::string Tool::ToBase(int value, int toBase) {
    Used();
    if (toBase == 10) return std::to_string(value);
    // Other bases show the 32-bit two's complement of a negative value.
    std::uint32_t u = static_cast<std::uint32_t>(value);
    // The loop below emits no digit for zero.
    if (u == 0) return "0";
    const char* digits = "0123456789abcdef";
    std::string out;
    while (u) {
        out.insert(out.begin(), digits[u % static_cast<std::uint32_t>(toBase)]);
        u /= static_cast<std::uint32_t>(toBase);
    }
    return out;
}

// Takes the largest table entry that still fits, again and again; the subtractive pairs sit in the
// table, so they need no special case. 1994 takes M, CM, XC and IV, giving "MCMXCIV". Zero and
// negative values give an empty string.
std::string Tool::IntToRoman(int value) {
    Used();
    static const std::pair<int, const char*> table[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    size_t i = 0;
    while (value > 0 && i < std::size(table)) {
        if (table[i].first <= value) {
            out += table[i].second;
            value -= table[i].first;
        } else {
            ++i;
        }
    }
    return out;
}

float Tool::NormalizeAngle(float angle) {
    Used();
    // fmod keeps the sign of its dividend, so 360 is added first; inputs from -360 upwards then
    // end in (-180, 180]. 270 becomes 630, then 270, and returns -90.
    float r = std::fmod(angle + 360.0f, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

std::string Tool::FillZero(int value, int digit) {
    Used();
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < digit) s.insert(s.begin(), '0');
    return s;
}

// Drops the fraction and groups the digits in threes from the right, so -1234567 gives
// "-1,234,567".
std::string Tool::Ksegmentation(float value) {
    Used();
    double t = std::trunc(static_cast<double>(value));
    // Casting a floating value the integer cannot hold is undefined, so the clamp comes before the
    // cast. The wider type then leaves room to negate the smallest int.
    t = std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    long long v = static_cast<long long>(t);
    bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v);
    std::string out;
    int n = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (n > 0 && n % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        ++n;
    }
    return negative ? "-" + out : out;
}

// Estimates width from UTF-8 lead bytes: an ASCII character counts half of size, any other a full
// size, and the sum is rounded up. At size 1 an ASCII letter beside a Chinese character gives 1.5,
// so 2. A byte that is no valid lead counts as one full-width character.
int Tool::TextLength(const std::string& text, int size) {
    Used();
    double width = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 1;
        width += c < 0x80 ? size * 0.5 : size;
        i += len;
    }
    return static_cast<int>(std::ceil(width));
}

// The bounds may come in either order and are themselves excluded: 5 is inside 9 and 1, but not
// inside 5 and 9.
bool Tool::In(int value, int a, int b) {
    Used();
    return std::min(a, b) < value && value < std::max(a, b);
}

bool Tool::In(float value, float a, float b, float allowError) {
    Used();
    return std::min(a, b) - allowError < value && value < std::max(a, b) + allowError;
}

bool Tool::In(Vector3 value, Vector3 a, Vector3 b) {
    return In(value.x, a.x, b.x) && In(value.y, a.y, b.y) && In(value.z, a.z, b.z);
}

// InRectTransform relies on z being left out: its corners both have z 0, and the exclusive test
// would reject any point on that axis.
bool Tool::In2D(Vector3 value, Vector3 a, Vector3 b) {
    return In(value.x, a.x, b.x) && In(value.y, a.y, b.y);
}

bool Tool::Random01(float value) {
    Used();
    return engine::Random::Value() < value;
}

bool Tool::Random100(float value) {
    Used();
    return engine::Random::Range(0.0f, 100.0f) < value;
}

int Tool::RandomInt(int min, int max) {
    Used();
    return engine::Random::Range(min, max);
}

// A negative digit rounds to tens, hundreds and so on. With one digit, 2.25 scales to 22.5, goes
// to the even 22 and returns 2.2.
float Tool::Round(float value, int digit) {
    Used();
    float scale = std::pow(10.0f, static_cast<float>(digit));
    return std::nearbyint(value * scale) * std::pow(10.0f, static_cast<float>(-digit));
}

Vector3 Tool::Round(Vector3 value, int digit) {
    return {Round(value.x, digit), Round(value.y, digit), Round(value.z, digit)};
}

int Tool::BoolArrStateCount(const std::vector<bool>& arr, bool state) {
    Used();
    return static_cast<int>(std::count(arr.begin(), arr.end(), state));
}

float Tool::Sum(const std::vector<float>& list) {
    Used();
    float s = 0;
    for (float f : list) s += f;
    return s;
}

// Subtracts the weights from the draw until it falls below zero, so total must equal their sum.
// With weights 1, 3, 6 and a draw of 3.5, the remainder goes 2.5, then -0.5, which picks index 1.
int Tool::WeightedIndex(const std::vector<float>& weight, float total) {
    Used();
    float r = engine::Random::Range(0.0f, total);
    for (size_t i = 0; i < weight.size(); ++i) {
        r -= weight[i];
        if (r < 0) return static_cast<int>(i);
    }
    return 0;
}

// Weights fall from n at index 0 to 1 at the last, summing to n(n+1)/2. For n = 3 the total is 6;
// a draw of 4 leaves 1, then -1, which picks index 1. n must be at least 1.
int Tool::NaturalWeightIndex(int n) {
    Used();
    float total = n * (n + 1) / 2.0f;
    float r = engine::Random::RangeExclusive(0.0f, total);
    for (int i = 0; i < n; ++i) {
        r -= static_cast<float>(n - i);
        if (r < 0) return i;
    }
    // Reached when float rounding keeps the remainder from dropping below zero.
    return n - 1;
}

// Draws without replacement: a drawn index leaves the pool, so none repeats. Asking for more than
// the pool holds returns all indices in random order.
std::vector<int> Tool::RandomTakes(int lenght, int takeCount) {
    Used();
    std::vector<int> pool;
    for (int i = 0; i < lenght; ++i) pool.push_back(i);
    std::vector<int> out;
    for (int k = 0; k < takeCount && !pool.empty(); ++k) {
        int at = RandomInt(0, static_cast<int>(pool.size()));
        out.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    return out;
}

float Tool::NavDis(Vector3 now, Vector3 to) {
    Used();
    std::vector<Vector3> corners;
    // Without a navigation server corners stays empty, and the size test below returns 0.
    if (engine::NavigationServer* nav = engine::NavigationServer::Current())
        nav->CalculatePath({now.x, 0, now.z}, {to.x, 0, to.z}, corners);
    if (corners.size() < 2) return 0;
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    // `to` keeps its own height here, so a target 2 units straight above the path's end adds 2.
    return d + Vector3::Distance(corners.back(), to);
}

// The angle measured by Vector2 has no direction; the sign of the cross product supplies it,
// giving a counter-clockwise angle. From (1, 0) to (0, -1) the cross product is -1, so 90 becomes
// 270.
float Tool::VectorAngle(Vector2 from, Vector2 to) {
    Used();
    float a = Vector2::Angle(from, to);
    return from.x * to.y - from.y * to.x < 0 ? 360.0f - a : a;
}

// The line runs on past p2. With front set, a target more than 90 degrees off its direction
// returns a fixed 99 in place of a distance. Projection uses flattened vectors, so the foot stays
// at p1's height and the result still includes target's height difference from p1.
float Tool::PointToLineDis(Vector3 p1, Vector3 p2, Vector3 target, bool front) {
    Used();
    Vector3 d = p2 - p1, v = target - p1;
    d.y = 0;
    v.y = 0;
    if (front && Vector3::Angle(d, v) > 90.0f) return 99.0f;
    return (target - (p1 + Vector3::Project(v, d))).magnitude();
}

// Returns the length of p2's projection onto the direction of p1: for p1 (2, 0, 0) and p2 (3, 4,
// 0) that is 6 / 2 = 3. A p1 of almost no length has no direction and gives 0.
float Tool::PointToVectorDis(Vector3 p1, Vector3 p2) {
    Used();
    float sq = p1.sqrMagnitude();
    if (sq < std::numeric_limits<float>::epsilon()) return 0;
    return std::fabs(Vector3::Dot(p2, p1) / std::sqrt(sq));
}

// Finds the nearest point on the segment; t is the fraction of the way from start to end. On a
// segment from 0 to 10 along x, the point (4, 3, 0) gives t = 0.4 and returns (4, 0, 0), while
// points beyond an end return that end.
Vector3 Tool::PointToLinePoint(Vector3 start, Vector3 end, Vector3 point) {
    Used();
    Vector3 l = end - start;
    float len = l.magnitude();
    Vector3 dir = len > 1e-5f ? l / len : Vector3::zero();
    float t = Vector3::Dot(point - start, dir) / len;
    // When start equals end, t is 0 / 0. Resetting it before the clamp makes the result start.
    if (std::isnan(t)) t = 0;
    t = engine::Mathf::Clamp01(t);
    return start + dir * t * len;
}

float Tool::LineToLineDis(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start, Vector3 seg2End) {
    float a = (seg2Start - PointToLinePoint(seg1Start, seg1End, seg2Start)).magnitude();
    float b = (seg2End - PointToLinePoint(seg1Start, seg1End, seg2End)).magnitude();
    return std::min(a, b);
}

// The result is not clamped: in the range 10 to 20, 15 gives 0.5 and 25 gives 1.5. min and max
// must differ.
float Tool::Mapping01(float min, float max, float value) {
    Used();
    return (value - min) / (max - min);
}

float Tool::Mapping(float min, float max, float value, float scale) {
    return Mapping01(min, max, value) * scale;
}

Vector2 Tool::Mapping01(Vector2 ldPoint, Vector2 rtPoint, Vector2 value) {
    return {Mapping01(ldPoint.x, rtPoint.x, value.x), Mapping01(ldPoint.y, rtPoint.y, value.y)};
}

Vector2 Tool::Mapping(Vector2 ldPoint, Vector2 rtPoint, Vector2 value, Vector2 newMap) {
    return Vector2::Scale(Mapping01(ldPoint, rtPoint, value), newMap);
}

Vector3 Tool::Mult(Vector3 a, Vector3 b) { return Vector3::Scale(a, b); }
Vector3 Tool::Div(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
Vector2 Tool::Div(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }

Vector2 Tool::RectLocPos(Vector2 sizeDelta, Vector2 pivot, Vector2 vector, ShapeType shape) {
    Used();
    float w = sizeDelta.x * 0.5f, h = sizeDelta.y * 0.5f;
    // Input y grows downwards and the result's y upwards, hence the sign change.
    float dx = vector.x - pivot.x, dy = -(vector.y - pivot.y);
    float len = std::sqrt(dx * dx + dy * dy);
    switch (shape) {
        case ShapeType::Prismatic: {
            // Dividing by the sum of both distances puts the point on a diamond. For size (100,
            // 60), a centred pivot and vector (1, 1), the result is (25, -15).
            float s = std::fabs(dx) + std::fabs(dy);
            return {w * dx / s, h * dy / s};
        }
        case ShapeType::Ellipse:
            return len > 1e-5f ? Vector2{w * dx / len, h * dy / len} : Vector2::zero();
        case ShapeType::Circle: {
            // The radius is the mean of the two half sizes: 40 for an element of 100 by 60.
            float r = (w + h) * 0.5f;
            return len > 1e-5f ? Vector2{r * dx / len, r * dy / len} : Vector2::zero();
        }
        default: return {w * dx, h * dy};
    }
}

// Column and row come from remainder and integer division: anchor 5 is column 2, row 1, which
// gives the vector (1, 0.5), the middle of the right edge.
Vector2 Tool::RectLocPos(Vector2 sizeDelta, Vector2 pivot, int anchor, ShapeType shape) {
    return RectLocPos(sizeDelta, pivot, Vector2((anchor % 3) * 0.5f, (anchor / 3) * 0.5f), shape);
}

float Tool::ColorDistance(Color a, Color b) {
    Used();
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

Color Tool::ColorLerp(Color a, Color b, float speed) {
    Used();
    float t = engine::Mathf::Clamp01(speed);
    // The result is opaque whatever alpha the inputs have.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

float Tool::ColorLight(Color c) {
    Used();
    return std::max({c.r, c.g, c.b});
}

Color Tool::ColorMin(Color a, Color b) { return ColorLight(a) < ColorLight(b) ? a : b; }
Color Tool::ColorMin(float a, Color b) { return ColorLight(b) > a ? Color(a, a, a, a) : b; }
Color Tool::ColorMin(Color a, float b) { return ColorLight(a) < b ? a : Color(b, b, b, b); }
Color Tool::ColorMax(Color a, Color b) { return ColorLight(a) > ColorLight(b) ? a : b; }
Color Tool::ColorMax(float a, Color b) { return ColorLight(b) < a ? Color(a, a, a, a) : b; }
Color Tool::ColorMax(Color a, float b) { return ColorLight(a) > b ? a : Color(b, b, b, b); }

const std::vector<Color>& Tool::colorList() {
    static const std::vector<Color> list = {{0.58f, 0.02f, 0.03f, 1},
                                            {0.75f, 0.54f, 0.01f, 1},
                                            {0.12f, 0.44f, 0.60f, 1},
                                            {0.58f, 0.28f, 0.64f, 1},
                                            {0.5f, 0.5f, 0.5f, 1}};
    return list;
}

// Goes down one level per index: {1, 0} is the first child of the second child. An empty list
// returns node itself.
engine::Node* Tool::GetChild(engine::Node* node, const std::vector<int>& values) {
    Used();
    for (int i : values) {
        if (!node || i < 0) return nullptr;
        node = node->GetChild(static_cast<size_t>(i));
    }
    return node;
}

void Tool::ForEach(engine::Node* node, const std::function<void(engine::Node*)>& action) {
    ForEach(node, [&](engine::Node* child, int) { action(child); });
}

void Tool::ForEach(engine::Node* node, const std::function<void(engine::Node*, int)>& action) {
    Used();
    if (!node) return;
    // Iterates over a copy of the child list, so an action that moves children does not disturb
    // the loop.
    std::vector<engine::Node*> children = node->Children();
    for (size_t i = 0; i < children.size(); ++i) action(children[i], static_cast<int>(i));
}

engine::KeyCode Tool::GetKeyDownCode() {
    Used();
    return engine::Input::FirstHeldKey();
}

float Tool::GetAnimStateLenght(const engine::Animator* anim, const std::string& name) {
    Used();
    return anim ? anim->ClipLengthSum(name) : 0.0f;
}

// The order matters to StartSetMat, which reads its starting overrides from the front entry.
std::vector<engine::MeshRenderer*> Tool::GetRendererGroup(engine::Node* node) {
    Used();
    std::vector<engine::MeshRenderer*> group;
    if (!node) return group;
    if (auto* r = node->GetComponentInChildren<engine::MeshRenderer>()) group.push_back(r);
    for (engine::Node* child : node->Children())
        if (auto* r = child->GetComponentInChildren<engine::MeshRenderer>()) group.push_back(r);
    if (group.empty()) engine::Log::Warning(node->name() + "没有找到渲染材质");
    return group;
}

SetMat& Tool::StartSetMat(const std::vector<engine::MeshRenderer*>& list) {
    Used();
    static SetMat batch;
    batch.list = list;
    // Cleared before loading, so values from a batch that never reached End do not leak into this
    // one.
    SetMat::mpb().Clear();
    if (!list.empty() && list.front()) list.front()->GetPropertyBlock(SetMat::mpb());
    return batch;
}

SetMat& Tool::StartSetMat(engine::MeshRenderer* item) {
    return StartSetMat(std::vector<engine::MeshRenderer*>{item});
}

bool Tool::InRectTransform(Vector2 pos, const engine::ui::RectTransform* rect) {
    Used();
    if (!rect || !rect->node()) return false;
    Vector2 world = rect->screenPosition();
    engine::Rect local = rect->rect();
    // The local rectangle is offset by the element's position: at (100, 50), a rectangle starting
    // at (-20, -10) and measuring 40 by 20 spans (80, 40) to (120, 60).
    Vector3 a(world.x + local.x, world.y + local.y, 0);
    Vector3 b(a.x + local.width, a.y + local.height, 0);
    return In2D(Vector3(pos.x, pos.y, 0), a, b);
}
