#pragma once
#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "framework/UnitState.h"

class AreaPoint;
class Furniture_Base;
class Prop_Base;
class StudentController;
class UnitController;

// The pieces furniture and item rules share: rooms by shown name, the night's students, timed
// restores, lines for the player, items made from templates and the bomb's armed look.
class PropRuleHelp {
public:
    static AreaPoint* AreaNamed(const std::string& areaName);
    // The first student of the night (list order) who prefers an item of this identifier.
    static StudentController* FirstPreferring(const Prop_Base* prop);
    static bool InNight(const std::string& identifier);
    // A line on the play screen for some seconds; always written to the log too.
    static void Line(const std::string& text, float seconds);
    // Sends a student towards a point of a room; no effect without a room.
    static void Interest(StudentController* stu, AreaPoint* room, engine::Vector3 point);
    // Puts the unit on show and, after `ticks` steps of 0.1 s running `step(i)` (i from 1), gives back the
    // state it had, unless something else took it off show meanwhile (a kill, a flight).
    static void ShowFor(UnitController* unit, int ticks, std::function<void(int)> step,
                        std::function<void()> done = nullptr);
    // Step i of n towards a target: equal steps, landing on it whatever else moved the value.
    static float Toward(float now, float target, int i, int n);
    // An armed bomb sounds and shows its marker (its second child).
    static void SetBombArmed(Prop_Base* bomb, bool armed);
    // Takes the bomb out of whichever room lists it; true when one did.
    static bool ForgetBomb(Prop_Base* bomb);
    // The item made from a template at a point, or none (logged) when the template is missing or
    // holds no item.
    static Prop_Base* MakeProp(const std::string& path, engine::Vector3 at);
    // The furniture's room, else the room it stands in.
    static AreaPoint* RoomOf(Furniture_Base* furn);
    // Calls a student to a furniture: she jumps into its room and walks up to it.
    static void CallTo(Furniture_Base* furn, StudentController* stu);
};
