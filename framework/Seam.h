#pragma once
#include <memory>

// How a higher layer serves a narrow interface that a lower one declares. The serving object calls
// Seam<I>::Serve(this) in its Awake; callers ask Seam<I>::Get() and never include the server's
// header. Get() is null while nothing serves the interface and once its server is destroyed.
template <class I>
class Seam {
public:
    // The last server to wake is the one asked; `server` is a scene object implementing I.
    template <class S>
    static void Serve(S* server) {
        server_ = server;
        life_ = server->lifeToken();
    }
    static I* Get() { return life_ && *life_ ? server_ : nullptr; }

private:
    static inline I* server_ = nullptr;
    static inline std::shared_ptr<bool> life_;
};
