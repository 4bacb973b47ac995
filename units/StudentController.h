#pragma once
#include "units/UnitController.h"

class Prop_Base;

// A student, as far as the player deals with one: whether she wants an item and her highlight.
class StudentController : public UnitController {
public:
    bool IsPlayer() const override { return false; }
    // The item is one she is after or likes.
    virtual bool IsRelate(const Prop_Base* prop) const = 0;
    // Switches her highlight; returns the state shown.
    virtual bool Outline(bool state) = 0;
    // Her data flags her as one who never crawls through pipes.
    virtual bool UnableCrawl() const { return false; }
};
