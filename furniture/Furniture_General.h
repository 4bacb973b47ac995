#pragma once
#include <map>
#include <string>

#include "furniture/Furniture_Base.h"

// Named furniture whose behaviour is picked by its furniture name at start.
class Furniture_General : public Furniture_Base {
public:
    FurnAction<Furniture_General> action;
    static std::map<std::string, FurnAction<Furniture_General>> furnData;

    void Start() override;
    void Operate() override;
    bool CanOperate(NightUnit* unit) override;
    void InOperateUpdate() override;
    void EndHandle() override;
};
