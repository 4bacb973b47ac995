#pragma once
// Dresses a student template in her figure when the template is built: the figure of `look`
// (her identifier), in the normal look for the other game type's twin. The template's own "Halo"
// child becomes the figure's halo, so the controller's reference to it still holds.
#include <string>

#include "engine/core/Behaviour.h"

class StudentLook : public engine::Behaviour {
public:
    std::string look;
    bool normal = false;

    void Awake() override;

private:
    static const bool registered_;
};
