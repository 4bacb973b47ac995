#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Node;
}

// How each kind of asset loads from its path; data assets are the default.
template <class T>
struct ResLoader {
    static std::shared_ptr<T> Load(const std::string& path) {
        return engine::Resources::LoadAsset<T>(path);
    }
};
template <>
struct ResLoader<engine::Json> {
    static std::shared_ptr<engine::Json> Load(const std::string& path);
};
template <>
struct ResLoader<engine::AudioClip> {
    static std::shared_ptr<engine::AudioClip> Load(const std::string& path) {
        return engine::AudioClip::Load(path);
    }
};
template <>
struct ResLoader<engine::ui::Sprite> {
    static std::shared_ptr<engine::ui::Sprite> Load(const std::string& path);
};

// Loads the game's assets by path with per-kind caches, makes objects from templates and loads
// scenes in the background.
class ResManager {
public:
    template <class T>
    using Dic = std::map<std::string, std::shared_ptr<T>>;

    // Without a dictionary every call loads again. With one, a stored path (even a stored miss)
    // is returned as it is; a new load is stored only when cache is set.
    template <class T>
    static std::shared_ptr<T> LoadRes(const std::string& path, Dic<T>* dic = nullptr,
                                      bool cache = false) {
        if (!dic) return ResLoader<T>::Load(path);
        auto it = dic->find(path);
        if (it != dic->end()) return it->second;
        auto loaded = ResLoader<T>::Load(path);
        if (cache) (*dic)[path] = loaded;
        return loaded;
    }

    // A new object made from the template at path, at pos with no rotation; null when missing.
    static engine::Node* LoadTemplate(const std::string& path, bool cache = false,
                                      engine::Vector3 pos = engine::Vector3::zero());
    static engine::Node* LoadTemplateUI(const std::string& path, engine::Node* root,
                                        bool cache = false);
    // Textures are never cached.
    static std::shared_ptr<engine::ui::Sprite> LoadTexture2D(const std::string& path,
                                                             bool cache = false);
    static std::shared_ptr<engine::ui::Sprite> LoadSprite(const std::string& path,
                                                          bool cache = false);
    static std::shared_ptr<engine::AudioClip> LoadAudio(const std::string& path,
                                                        bool cache = false);
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadObjects(const std::string& path) {
        return engine::Resources::LoadAssets<T>(path);
    }

    static void AsyncLoadScene(const std::string& mapName, std::function<void()> loaded,
                               bool showLoadWnd = false);
    static void UnLoadScene();

    static inline std::shared_ptr<engine::AsyncOperation> AsyncOp;
    static Dic<engine::AudioClip>& adDic();
    static Dic<engine::Json>& goDic();
    static Dic<engine::ui::Sprite>& sprDic();
};
