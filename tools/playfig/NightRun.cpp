/*
 * Takes one night's figures from the last line of its trace, which must be a JSON object. The five
 * fields are checked before the first one is copied, so a failed read sets only the error text and
 * leaves the run's figures as they were. The style, night and seed are not touched here; the
 * caller fills them in.
 */
#include "tools/playfig/NightRun.h"

#include "engine/core/Json.h"

namespace {
// A trace may or may not close with a line break.
std::string LastLine(const std::string& text) {
    // Trailing line breaks are skipped first: "a\nb\n" gives stop 2 and brk 1, so the result is
    // "b".
    const size_t stop = text.find_last_not_of('\n');
    if (stop == std::string::npos) return "";
    const size_t brk = text.rfind('\n', stop);
    const size_t start = brk == std::string::npos ? 0 : brk + 1;
    return text.substr(start, stop + 1 - start);
}
}  // namespace

bool NightRun::ReadEnd(const std::string& trace, std::string& error) {
    const std::string last = LastLine(trace);
    engine::Json end;
    std::string parseError;
    // An empty last line never reaches the parser, so its message carries no reason in brackets.
    if (last.empty() || !engine::Json::Parse(last, end, parseError) || !end.isObject()) {
        error = "the trace does not close with a JSON line" +
                (parseError.empty() ? std::string() : " (" + parseError + ")");
        return false;
    }
    const engine::Json* kind = end.find("kind");
    if (!kind || kind->asString() != "end") {
        error = "the trace has no end line: the run stopped early";
        return false;
    }
    const engine::Json *o = end.find("outcome"), *d = end.find("death"), *p = end.find("power"),
                       *m = end.find("minutes"), *r = end.find("rescued");
    // Names the first field that fails. Null passes for death, power and minutes, but not for
    // outcome or rescued.
    const char* missing = !o || !o->isString()                    ? "outcome"
                          : !d || !(d->isNull() || d->isString()) ? "death"
                          : !p || !(p->isNull() || p->isNumber()) ? "power"
                          : !m || !(m->isNull() || m->isNumber()) ? "minutes"
                          : !r || !r->isArray()                   ? "rescued"
                                                                  : nullptr;
    if (missing) {
        error = std::string("the end line has no \"") + missing + "\" of the right type";
        return false;
    }
    outcome = o->asString();
    death = d->isNull() ? "" : d->asString();
    power = p->isNull() ? 0 : p->asDouble();
    minutes = m->isNull() ? 0 : m->asDouble();
    rescued.clear();
    // Entries that are not strings are skipped without an error.
    for (const engine::Json& name : r->items())
        if (name.isString()) rescued.push_back(name.asString());
    return true;
}
