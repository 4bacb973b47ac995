/*
 * Reads a timed input script and plays it into the engine's input layer. Load hands the whole file
 * to Parse, which checks each line and stores an Action for it in actions_; Apply, called before
 * each frame, moves next_ forward through that list. Because Parse insists on times that never go
 * back, Apply can stop at the first action that is not yet due. Taps also go into pendingTaps_, to
 * be let go on the next call.
 */
#include "app/InputScript.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UIScript.h"

using engine::Json;

bool InputScript::Load(const std::string& file, std::string& error) {
    std::error_code ec;
    // Tested first because opening a folder for reading can succeed on Linux, and the script would
    // then look empty.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not a script file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file, error);
}

namespace {
// Game seconds; far beyond the longest night, and still exact enough as a float.
constexpr double kLatestAt = 1e7;

// [0.5, -1] passes; [1.2, 0] or a third number fails and leaves out untouched.
bool ReadStick(const Json& v, engine::Vector2& out) {
    if (!v.isArray() || v.size() != 2 || !v[0].isNumber() || !v[1].isNumber()) return false;
    const double x = v[0].asDouble(), y = v[1].asDouble();
    if (x < -1 || x > 1 || y < -1 || y > 1) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}
}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& file, std::string& error) {
    // A failed Parse leaves the lines before the bad one in actions_, so a caller must not go on
    // to Apply after false.
    actions_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    float lastAt = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // Blank lines are skipped after being counted, so the number in an error matches the file.
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        Json j;
        std::string parseError;
        if (!Json::Parse(raw, j, parseError)) return fail("not JSON (" + parseError + ")");
        if (!j.isObject()) return fail("each line must be a JSON object");
        const Json* at = j.find("at");
        if (!at || !at->isNumber()) return fail("\"at\" (game seconds) is missing or not a number");
        Action a;
        if (at->asDouble() < 0) return fail("\"at\" must not be negative");
        if (at->asDouble() > kLatestAt) return fail("\"at\" lies beyond any night");
        a.at = at->asFloat();
        a.line = lineNo;
        // Equal times are allowed and run in file order.
        if (a.at < lastAt) return fail("\"at\" goes back in time; lines must be in order");
        lastAt = a.at;
        // A line with no action, such as {"at": 5}, stays Kind::Wait and does nothing when due.
        int actionsSeen = 0;
        for (const auto& [k, v] : j.members()) {
            if (k == "at" || k == "down") continue;
            ++actionsSeen;
            if (k == "key" || k == "tap") {
                if (!v.isString()) return fail("\"" + k + "\" wants a key name such as \"W\"");
                a.key = engine::Input::KeyFromName(v.asString());
                if (a.key == 0) return fail("unknown key \"" + v.asString() + "\"");
                a.kind = k == "key" ? Kind::Key : Kind::Tap;
            } else if (k == "move" || k == "look") {
                if (!ReadStick(v, a.stick))
                    return fail("\"" + k + "\" wants [x, y] with each in [-1, 1]");
                a.kind = k == "move" ? Kind::Move : Kind::Look;
            } else if (k == "click") {
                if (!v.isString() || v.asString().empty())
                    return fail("\"click\" wants a node path such as \"PlayWnd/monitoring\"");
                a.path = v.asString();
                a.kind = Kind::Click;
            } else if (k == "quit") {
                if (!v.isBool() || !v.asBool()) return fail("\"quit\" wants true");
                a.kind = Kind::Quit;
            } else {
                return fail("unknown command \"" + k + "\"");
            }
        }
        // Each action in the loop overwrites a.kind, so without this count a line with both "key"
        // and "tap" would keep just one of them.
        if (actionsSeen > 1) return fail("one action per line");
        const Json* down = j.find("down");
        if (a.kind == Kind::Key) {
            if (!down || !down->isBool()) return fail("\"key\" needs \"down\": true or false");
            a.down = down->asBool();
        } else if (down) {
            return fail("\"down\" belongs to a \"key\" line");
        }
        actions_.push_back(a);
    }
    return true;
}

bool InputScript::Apply(float now) {
    // Released before new lines are applied, so a second tap of the same key due now is pressed
    // again rather than let go at once.
    for (engine::KeyCode k : pendingTaps_) engine::Input::SetKey(k, false);
    pendingTaps_.clear();
    // Catches up on all due lines in one call: with lines at 1.00 and 1.01 and calls at 0.995 and
    // 1.012, both run on the second call.
    while (next_ < actions_.size() && actions_[next_].at <= now) {
        const Action& a = actions_[next_++];
        std::string error;
        switch (a.kind) {
            case Kind::Wait: break;
            case Kind::Key: engine::Input::SetKey(a.key, a.down); break;
            case Kind::Tap:
                engine::Input::SetKey(a.key, true);
                pendingTaps_.push_back(a.key);
                break;
            case Kind::Move: engine::Input::SetStick(engine::Input::Stick::Move, a.stick); break;
            case Kind::Look: engine::Input::SetStick(engine::Input::Stick::Look, a.stick); break;
            case Kind::Click:
                if (!engine::ui::UIScript::ClickPath(a.path, error))
                    engine::Log::Error("script line " + std::to_string(a.line) + ": " + error);
                break;
            // Lines after the quit are not applied, even those with the same time.
            case Kind::Quit: return false;
        }
    }
    return true;
}
