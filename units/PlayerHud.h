#pragma once
#include <string>

class Furniture_Base;
class StudentController;

// The play screen's pieces the player drives: the run toggle, the sanity tint and the floating
// operate button. The play screen serves it (Seam<PlayerHud>); without one the player runs only on
// the Shift key and nothing is shown.
class PlayerHud {
public:
    virtual ~PlayerHud() = default;
    virtual bool InShift() const = 0;
    // Sets the toggle and its button's sprite.
    virtual void SetShift(bool value) = 0;
    virtual void SetSan(float value) = 0;
    virtual void ShowButton(Furniture_Base* furn, bool compel = false) = 0;
    virtual void ShowButton(StudentController* stu, bool compel = false) = 0;
    virtual void HideButton() = 0;
    // A line for the player for some seconds; a screen without a dialogue box shows nothing.
    virtual void ShowDialogue(const std::string&, float) {}
};
