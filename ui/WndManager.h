#pragma once
#include <memory>

#include "framework/Singleton.h"

class OutpostData_SO;

// Moves between the title and a night: scene loads, the night's end events and the clean-up of
// everything that points into the night's scene.
class WndManager : public Singleton<WndManager> {
public:
    // Ends the night and returns to the title.
    static void Tofront();
    // Ends the night and starts the night the archive names.
    static void UnFormalGame();
    // Starts a night: loads the map, populates it and begins the night once it is there.
    static void LoadScene(std::shared_ptr<OutpostData_SO> outpost, bool isreminisc);
};
