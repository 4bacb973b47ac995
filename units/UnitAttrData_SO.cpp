/*
 * Ties a student's grades, flags and preference lists to the names her asset uses. Two tables pair
 * enum numbers with a code name and a Chinese label, and a static initialiser gives the registry a
 * name and a member pointer for each field. That happens during static initialisation, with no
 * call from play code; afterwards HasFlag is the one query offered here.
 */
#include "units/UnitAttrData_SO.h"

#include <algorithm>

// A row is the number, the code name and the Chinese label. The number has to agree with the
// enumerator's value, so a new enumerator needs a row here too.
template <>
const EnumTable EnumText<StuTerrorEnum>::table = {
    {0, "Flash", "闪光"},   {1, "Noise", "噪音"},       {2, "Cold", "寒冷"},
    {3, "Monitor", "监控"}, {4, "NotHave", "没有弱点"},
};

// Some labels say more than the names: CheckDed's speaks of searching under the bed, Strong's of
// double force on doors.
template <>
const EnumTable EnumText<StuFlagEnum>::table = {
    {0, "Boss", "Boos"},
    {1, "LookSlow", "被监控迟缓"},
    {2, "LookExciting", "被监控兴奋"},
    {3, "CheckDed", "搜索床底"},
    {4, "NoUpdateCheckTime", "不会更新检查时间"},
    {5, "NoCheckLastFurniture", "不会检查没人交互的家具"},
    {6, "DisruptMonitor", "破坏监控"},
    {7, "Earplug", "耳塞"},
    {8, "AlwayTeleport", "总是闪现"},
    {9, "LowSanLock", "低San锁定"},
    {10, "Hunter", "追猎"},
    {11, "UnableCrawl", "无法爬行"},
    {12, "LikePipe", "偏好管道"},
    {13, "NoThreat", "无威胁"},
    {14, "NotChecking", "不检查"},
    {15, "NoTeleport", "无法闪现"},
    {16, "Strong", "砸门双倍"},
    {17, "NoLockCamera", "无法锁定镜头"},
};

namespace {
using A = UnitAttrData_SO;
// The bool exists so that its initialiser runs. The strings are the asset's keys, separate from
// the C++ names: renaming a member is harmless, renaming a string breaks the assets that use it.
const bool kRegistered = engine::TypeRegistry::Asset<A>("UnitAttrData_SO")
                             .Field("AttrValue", &A::AttrValue)
                             .Field("E_physical", &A::E_physical)
                             .Field("E_physicalMax", &A::E_physicalMax)
                             .Field("E_ignoble", &A::E_ignoble)
                             .Field("E_mysterious", &A::E_mysterious)
                             .Field("E_speed", &A::E_speed)
                             .Field("E_attackSpeed", &A::E_attackSpeed)
                             .Field("E_surprise", &A::E_surprise)
                             .Field("E_sightRange", &A::E_sightRange)
                             .Field("avoidancePriority", &A::avoidancePriority)
                             .Field("size", &A::size)
                             .Field("jumpWaitTime", &A::jumpWaitTime)
                             .Field("terrorType", &A::terrorType)
                             .Field("flags", &A::flags)
                             .Field("path_s", &A::path_s)
                             .Field("preferenceProp", &A::preferenceProp)
                             .Field("preferenceFurniture", &A::preferenceFurniture)
                             .Field("taskFurniture", &A::taskFurniture)
                             .Field("taskProp", &A::taskProp)
                             .Field("noThreatProp", &A::noThreatProp)
                             .Field("ignoreProp", &A::ignoreProp)
                             .Field("ShowSkill", &A::ShowSkill)
                             .Field("ShowPurifer", &A::ShowPurifer)
                             .Field("ShowReWard", &A::ShowReWard)
                             .Field("ShowOther", &A::ShowOther)
                             .Field("ShowNoThreatProp", &A::ShowNoThreatProp)
                             .Done();
}  // namespace

// An empty list gives false and a repeated flag changes nothing. With {Hunter, Strong}, Strong is
// true and NoThreat false.
bool UnitAttrData_SO::HasFlag(StuFlagEnum flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}
