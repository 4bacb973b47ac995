/*
 * Draws each sprite with a small painter function on its own SpriteCanvas. Painters maps a
 * sprite's name to its painter; Names lists that map's keys, and WriteAll runs each painter and
 * saves the result under the same name, so a new sprite needs only a painter and an entry. Within
 * a painter the order of calls matters: an Erase cuts what was painted before it, and a later
 * Paint can fill the gap again.
 */
#include "tools/wndsprites/WndSprites.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "tools/wndsprites/SpriteCanvas.h"

namespace {
using S = SpriteCanvas;

constexpr int kSize = 128;

void PowerIcon(S& c) {
    c.Paint(S::Polygon({{0.58f, 0.95f},
                        {0.22f, 0.45f},
                        {0.47f, 0.45f},
                        {0.38f, 0.05f},
                        {0.78f, 0.58f},
                        {0.53f, 0.58f}}));
}

// Shared by LightOff and LightOn. The body and the flared head meet at x = 0.52, so no gap shows
// between them.
void Torch(S& c) {
    c.Paint(S::Box(0.12f, 0.40f, 0.52f, 0.60f));
    c.Paint(S::Polygon({{0.52f, 0.36f}, {0.66f, 0.28f}, {0.66f, 0.72f}, {0.52f, 0.64f}}));
}

void LightOff(S& c) {
    Torch(c);
    c.Paint(S::Segment({0.1f, 0.15f}, {0.9f, 0.85f}, 0.045f));
}

void LightOn(S& c) {
    Torch(c);
    // The beam starts 0.04 beyond the head's edge at 0.66, and its alpha of 150 keeps it fainter
    // than the torch.
    c.Paint(S::Polygon({{0.70f, 0.30f}, {0.95f, 0.12f}, {0.95f, 0.88f}, {0.70f, 0.70f}}), 255, 255,
            255, 150);
}

// Each chevron is one Union so that its two strokes are painted in a single coat. Painted apart at
// alpha 90, the tip where they overlap would build up to about 148 and show as a brighter spot.
void Chevrons(S& c, std::uint8_t alpha) {
    for (float x : {0.22f, 0.50f})
        c.Paint(S::Union({S::Segment({x, 0.2f}, {x + 0.25f, 0.5f}, 0.07f),
                          S::Segment({x + 0.25f, 0.5f}, {x, 0.8f}, 0.07f)}),
                255, 255, 255, alpha);
}

void ShiftOn(S& c) { Chevrons(c, 255); }
void ShiftOff(S& c) { Chevrons(c, 90); }

void Arrow(S& c) {
    c.Paint(S::Polygon({{0.5f, 0.92f}, {0.15f, 0.3f}, {0.5f, 0.45f}, {0.85f, 0.3f}}));
}

void Tablet(S& c) {
    c.Paint(S::Box(0.08f, 0.2f, 0.92f, 0.8f));
    // Leaves a rim 0.06 thick on three sides and 0.12 on the right.
    c.Erase(S::Box(0.14f, 0.26f, 0.8f, 0.74f));
    c.Paint(S::Disc(0.86f, 0.5f, 0.03f));
}

void Lock(S& c) {
    c.Paint(S::Ring(0.5f, 0.6f, 0.14f, 0.22f));
    // Cuts the ring down to its upper half for the shackle. It clears the full width below 0.6, so
    // it has to come before the body is painted there.
    c.Erase(S::Box(0, 0, 1, 0.6f));
    // The two stubs continue the shackle's legs: the ring spans 0.14 to 0.22 from x = 0.5, which
    // is 0.28 to 0.36 on the left and 0.64 to 0.72 on the right.
    c.Paint(S::Box(0.28f, 0.6f, 0.36f, 0.62f));
    c.Paint(S::Box(0.64f, 0.6f, 0.72f, 0.62f));
    c.Paint(S::Box(0.22f, 0.12f, 0.78f, 0.6f));
    c.Erase(S::Disc(0.5f, 0.38f, 0.06f));
}

void AirCond(S& c) {
    // Three strokes through the centre at 0, 60 and 120 degrees make six arms, since each stroke
    // reaches 0.4 both ways.
    for (int i = 0; i < 3; ++i) {
        const float a = i * 3.14159265f / 3;
        const float dx = 0.4f * std::cos(a), dy = 0.4f * std::sin(a);
        c.Paint(S::Segment({0.5f - dx, 0.5f - dy}, {0.5f + dx, 0.5f + dy}, 0.04f));
    }
    c.Erase(S::Disc(0.5f, 0.5f, 0.07f));
}

void Radar(S& c) {
    c.Paint(S::Ring(0.5f, 0.5f, 0.40f, 0.46f));
    c.Paint(S::Ring(0.5f, 0.5f, 0.24f, 0.30f));
    c.Paint(S::Disc(0.5f, 0.5f, 0.08f));
    // The line is about 0.453 long, so it ends within the outer ring's band of 0.40 to 0.46.
    c.Paint(S::Segment({0.5f, 0.5f}, {0.82f, 0.82f}, 0.03f));
}

void Bomb(S& c) {
    c.Paint(S::Disc(0.45f, 0.42f, 0.3f));
    // The fuse starts about 0.294 from the body's centre, just inside its radius of 0.3, so the
    // two join.
    c.Paint(S::Segment({0.62f, 0.66f}, {0.78f, 0.84f}, 0.035f));
    c.Paint(S::Disc(0.82f, 0.88f, 0.06f), 255, 255, 255, 180);
}

void Broadcast(S& c) {
    c.Paint(S::Box(0.12f, 0.38f, 0.3f, 0.62f));
    c.Paint(S::Polygon({{0.3f, 0.38f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.62f}}));
    c.Paint([](float x, float y) {
        const float d = std::hypot(x - 0.5f, y - 0.5f);
        const bool band = (d > 0.18f && d < 0.24f) || (d > 0.32f && d < 0.38f);
        // Keeps only the part of the bands in a wedge opening to the right: at x = 0.7 it allows y
        // within 0.22 of the middle. The limit at 0.56 holds the waves off the horn, which ends at
        // 0.5.
        return band && x > 0.56f && std::abs(y - 0.5f) < (x - 0.5f) * 1.1f;
    });
}

void Message(S& c) {
    c.Paint(S::Box(0.1f, 0.25f, 0.9f, 0.75f));
    // Cuts the flap's two folds out of the solid box, from its upper corners down to a point at
    // (0.5, 0.45).
    c.Erase(S::Union({S::Segment({0.1f, 0.75f}, {0.5f, 0.45f}, 0.035f),
                      S::Segment({0.5f, 0.45f}, {0.9f, 0.75f}, 0.035f)}));
}

void YouIcon(S& c) {
    c.Paint(S::Disc(0.5f, 0.5f, 0.3f));
    c.Erase(S::Disc(0.5f, 0.5f, 0.12f));
}

void StickBase(S& c) { c.Paint(S::Ring(0.5f, 0.5f, 0.44f, 0.49f), 255, 255, 255, 200); }
void StickKnob(S& c) { c.Paint(S::Disc(0.5f, 0.5f, 0.45f)); }
void Hand(S& c) {
    c.Paint(S::Ring(0.5f, 0.5f, 0.3f, 0.38f));
    c.Paint(S::Disc(0.5f, 0.5f, 0.14f));
}

// The frame only: the message view fills it with the power left.
void Battery(S& c) {
    c.Paint(S::Box(0.06f, 0.3f, 0.86f, 0.7f));
    c.Erase(S::Box(0.1f, 0.34f, 0.82f, 0.66f));
    c.Paint(S::Box(0.86f, 0.42f, 0.94f, 0.58f));
}

void Door(S& c) {
    c.Paint(S::Box(0.26f, 0.08f, 0.74f, 0.92f));
    c.Erase(S::Box(0.32f, 0.14f, 0.68f, 0.86f));
    // The leaf's right edge is shorter than its left and stops at 0.58, short of the opening's
    // edge at 0.68, so the door looks ajar.
    c.Paint(S::Polygon({{0.32f, 0.14f}, {0.58f, 0.22f}, {0.58f, 0.8f}, {0.32f, 0.86f}}));
    c.Erase(S::Disc(0.52f, 0.5f, 0.035f));
}

// Built on the first call and kept for the run. The map sorts by name with capitals first, so
// AirCond leads and powerIcon comes last, in Names as in WriteAll.
const std::map<std::string, std::function<void(S&)>>& Painters() {
    static const std::map<std::string, std::function<void(S&)>> all{{"powerIcon", PowerIcon},
                                                                    {"lightA", LightOff},
                                                                    {"lightB", LightOn},
                                                                    {"ShiftA", ShiftOn},
                                                                    {"ShiftB", ShiftOff},
                                                                    {"Arrow", Arrow},
                                                                    {"Tablet", Tablet},
                                                                    {"Lock", Lock},
                                                                    {"AirCond", AirCond},
                                                                    {"Radar", Radar},
                                                                    {"Bomb", Bomb},
                                                                    {"Broadcast", Broadcast},
                                                                    {"Message", Message},
                                                                    {"YouIcon", YouIcon},
                                                                    {"StickBase", StickBase},
                                                                    {"StickKnob", StickKnob},
                                                                    {"Operate", Hand},
                                                                    {"Battery", Battery},
                                                                    {"Door", Door}};
    return all;
}
}  // namespace

std::vector<std::string> WndSprites::Names() {
    std::vector<std::string> out;
    for (const auto& [name, paint] : Painters()) out.push_back(name);
    return out;
}

bool WndSprites::WriteAll(const std::string& dataDir, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(dataDir) / kFolder;
    std::error_code ec;
    // ec is not looked at: if the folder cannot be made, the first SavePng fails and reports its
    // file.
    std::filesystem::create_directories(folder, ec);
    for (const auto& [name, paint] : Painters()) {
        SpriteCanvas canvas(kSize);
        paint(canvas);
        const std::string file = (folder / (name + ".png")).string();
        if (!canvas.SavePng(file)) {
            error = file + ": cannot be written";
            // Stops at the first failure; the sprites written before it stay on disk.
            return false;
        }
    }
    return true;
}
