/*
 * Turns resource paths into files under one root folder and builds node trees or typed assets from
 * their JSON. Instantiate, ReadAsset and AssetTypeName go through LoadJson, which resolves the
 * path with FileFor, reads the text and parses it; the parsed value then goes to Template::Build
 * or to the type's own reader. LoadJson hands back a missing file as plain error text, but passes
 * one that is present and unusable to ReportBroken, whose messages wait in static state until
 * TakeBroken collects them.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct ResourceState {
    std::string root = "data";
    long reads = 0;
    std::vector<std::string> broken;
};
ResourceState& S() {
    static ResourceState s;
    return s;
}
}  // namespace

void Resources::SetRoot(const std::string& dataDir) { S().root = dataDir; }
const std::string& Resources::Root() { return S().root; }

std::string Resources::FileFor(const std::string& path, const std::string& ext) {
    return S().root + "/" + path + ext;
}

bool Resources::Exists(const std::string& path, const std::string& ext) {
    // With an error_code a failing lookup gives false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(FileFor(path, ext), ec);
}

// Binary mode keeps the bytes as stored, with no newline translation. When the file cannot be
// opened, out is left alone and the read is not counted; an empty file succeeds with empty text.
bool Resources::ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    ++S().reads;
    return true;
}

long Resources::readCount() { return S().reads; }

std::vector<std::string> Resources::List(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path dir = fs::path(S().root) / folder;
    if (!fs::is_directory(dir, ec)) return out;
    // A folder whose name ends in ext is listed too, so loading it reaches the folder check in
    // LoadJson and gets reported.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if ((e.is_regular_file() || e.is_directory()) && e.path().extension() == ext)
            out.push_back(folder + "/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool Resources::LoadJson(const std::string& path, Json& out, std::string& error) {
    std::string file = FileFor(path);
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = file + ": is a folder, not a file";
        ReportBroken(error);
        return false;
    }
    std::string text;
    if (!ReadFile(file, text)) {
        error = file + ": not found";
        return false;
    }
    std::string parseError;
    if (!Json::Parse(text, out, parseError)) {
        error = file + ": " + parseError;
        ReportBroken(error);
        return false;
    }
    return true;
}

void Resources::ReportBroken(const std::string& message) {
    Log::Error(message);
    S().broken.push_back(message);
}

// The exchange leaves an empty list behind, so each message is handed out once.
std::vector<std::string> Resources::TakeBroken() { return std::exchange(S().broken, {}); }

Node* Resources::Instantiate(const std::string& path, Node* parent, Vector3 pos, Quaternion rot) {
    Json j;
    std::string error;
    if (!LoadJson(path, j, error)) {
        // A broken file is reported where it is read; a missing one is the caller's to handle.
        if (!Exists(path)) Log::Error(error);
        return nullptr;
    }
    Node* n = Template::Build(j, FileFor(path), parent, nullptr, error);
    if (!n) {
        ReportBroken(error);
        return nullptr;
    }
    // Set after the build, so the caller's pose replaces whatever the template gave the root.
    n->SetLocalPosition(pos);
    n->SetLocalRotation(rot);
    return n;
}

// Parses the whole file for one key, and LoadAsset then parses it again: for a folder of three
// readable files, two of them of type T, LoadAssets makes 3 + 2 = 5 reads.
std::string Resources::AssetTypeName(const std::string& path) {
    Json j;
    std::string error;
    if (!LoadJson(path, j, error)) return {};
    const Json* a = j.find("asset");
    return a && a->isString() ? a->asString() : std::string();
}

bool Resources::ReadAsset(const std::string& path, const TypeInfo& type, void* obj) {
    Json j;
    std::string error;
    if (!LoadJson(path, j, error)) {
        if (!Exists(path)) Log::Error(error);
        return false;
    }
    std::string file = FileFor(path);
    const Json* a = j.find("asset");
    if (!a || !a->isString()) {
        ReportBroken(file + ": key \"asset\": missing; expected \"" + type.name + "\"");
        return false;
    }
    // obj is untyped, so this name match is what ties the file to the type the caller allocated,
    // before Read writes into it.
    if (a->asString() != type.name) {
        ReportBroken(file + ": key \"asset\": is \"" + a->asString() + "\", expected \"" +
                     type.name + "\"");
        return false;
    }
    ReadContext ctx;
    ctx.file = file;
    if (!type.Read(obj, j, ctx, {"asset"})) {
        ReportBroken(ctx.error);
        return false;
    }
    return true;
}

}  // namespace engine
