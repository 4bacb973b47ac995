#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Node;

// The game's packaged assets under one data folder, addressed by paths without extension:
// "Prop/Battery" is data/Prop/Battery.json. Nothing is cached here; the game's resource manager
// decides what to keep.
class Resources {
public:
    static void SetRoot(const std::string& dataDir);
    static const std::string& Root();
    static std::string FileFor(const std::string& path, const std::string& ext = ".json");
    static bool Exists(const std::string& path, const std::string& ext = ".json");
    static bool ReadFile(const std::string& file, std::string& out);
    // Resource paths (folder + "/" + stem) of every file with that extension in folder, sorted.
    static std::vector<std::string> List(const std::string& folder,
                                         const std::string& ext = ".json");
    static bool LoadJson(const std::string& path, Json& out, std::string& error);

    // A new node tree from a template, under parent (or a root of the active scene), placed at
    // the local position and rotation. Logs the error and returns null when the template is
    // missing or malformed.
    static Node* Instantiate(const std::string& path, Node* parent = nullptr,
                             Vector3 pos = Vector3::zero(),
                             Quaternion rot = Quaternion::identity());

    // A data asset: {"asset": "TypeName", ...fields}. Null (and a logged error) when missing,
    // of another type, or malformed.
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& path) {
        const TypeInfo* t = TypeRegistry::Of<T>();
        if (!t) {
            Log::Error("asset type for " + path + " is not registered");
            return nullptr;
        }
        auto obj = std::make_shared<T>();
        if (!ReadAsset(path, *t, obj.get())) return nullptr;
        return obj;
    }
    // Every asset of type T in a folder, in file-name order; files of other types are skipped.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAssets(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        const TypeInfo* t = TypeRegistry::Of<T>();
        if (!t) return out;
        for (const auto& p : List(folder))
            if (AssetTypeName(p) == t->name)
                if (auto a = LoadAsset<T>(p)) out.push_back(a);
        return out;
    }
    // The "asset" type of a data file; "" for a file of no type. A file that cannot be read is
    // reported broken.
    static std::string AssetTypeName(const std::string& path);

    // A file of ours that exists but cannot be used: logged, and kept until the runner takes it,
    // so a broken asset stops the game with its file and key instead of playing on without it.
    static void ReportBroken(const std::string& message);
    static std::vector<std::string> TakeBroken();
    // Files read so far: lets tests see what a cache saved.
    static long readCount();

private:
    static bool ReadAsset(const std::string& path, const TypeInfo& type, void* obj);
};

}  // namespace engine
