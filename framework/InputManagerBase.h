#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "framework/InputItem.h"
#include "framework/KVP.h"
#include "framework/Singleton.h"

// Named keyboard actions for any action enumeration T and window-state enumeration W. A query
// answers true only while the game is in the binding's window state, so one key can mean one
// thing in a night and another on the title, and nothing fires behind a caption.
template <class T, class W>
class InputManagerBase : public Singleton<InputManagerBase<T, W>> {
public:
    // Authored: one binding per action.
    std::vector<KVP<T, InputItem>> inputList;

    // Filled from inputList when the manager starts.
    static inline std::map<T, InputItem> inputDic;

    // The current window state.
    virtual W NowWindowState() const = 0;

    void Start() override { FillDic(); }

    static bool Get(T key) { return Query(key, &engine::Input::GetKey); }
    static bool GetDown(T key) { return Query(key, &engine::Input::GetKeyDown); }
    static bool GetUp(T key) { return Query(key, &engine::Input::GetKeyUp); }
    // 3 released, else 1 pressed, else 2 held, else 0.
    static int GetState(T key) {
        if (GetUp(key)) return 3;
        if (GetDown(key)) return 1;
        if (Get(key)) return 2;
        return 0;
    }

protected:
    // A repeated action is an authoring error: it is reported and the filling stops there, so
    // the first binding of every action before it still works. A manager that starts again
    // (a new game root) starts from an empty map rather than reporting every action as repeated.
    void FillDic() {
        inputDic.clear();
        for (std::size_t i = 0; i < inputList.size(); ++i) {
            const auto& pair = inputList[i];
            if (!inputDic.emplace(pair.key, pair.value).second) {
                engine::Log::Error("inputList: action " +
                                   engine::FieldCodec<T>::Write(pair.key).Dump() +
                                   " is bound again at entry " + std::to_string(i) +
                                   "; it and the entries after it are ignored");
                return;
            }
        }
    }

private:
    static bool Query(T key, bool (*test)(engine::KeyCode)) {
        auto* self = Singleton<InputManagerBase<T, W>>::Instance();
        if (!self) return false;
        auto it = inputDic.find(key);
        if (it == inputDic.end()) return false;
        if (static_cast<int>(self->NowWindowState()) != it->second.Window) return false;
        return it->second.Matches(test);
    }
};
