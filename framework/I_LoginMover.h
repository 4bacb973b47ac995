#pragma once

// A glide of one object toward a target pose, ticked by the mover service.
class I_LoginMover {
public:
    virtual ~I_LoginMover() = default;
    virtual void TickTimer(float tick) = 0;
    virtual bool InAction() const = 0;
    virtual bool Equal(const void* object) const = 0;
    virtual void Stop() = 0;
};
