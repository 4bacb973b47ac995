#include "units/StudentSkillData.h"

#include "framework/ArchivesData_SO.h"

namespace {
// One record per identifier with a skill.
std::map<std::string, StudentSkillData> BuildDic() { return {}; }
}  // namespace

std::map<std::string, StudentSkillData>& StudentSkillData::dic() {
    static std::map<std::string, StudentSkillData> table = BuildDic();
    return table;
}

StudentSkillData* StudentSkillData::Find(const std::string& identifier) {
    auto it = dic().find(identifier);
    return it == dic().end() ? nullptr : &it->second;
}

float StudentSkillData::Diff() {
    const ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return a ? static_cast<float>(a->difficulty) : 0.0f;
}

void StudentSkillData::Second() {
    skillCool -= 1 + 0.33f * Diff();
    if (_Second) _Second(*this);
}

void StudentSkillData::PassiveSecond() {
    if (_PassiveSecond) _PassiveSecond(*this);
}

bool StudentSkillData::GrandStart() { return _GrandStart && _GrandStart(*this); }

bool StudentSkillData::GrandEnd() { return _GrandEnd && _GrandEnd(*this); }

void StudentSkillData::LookCamera() {
    if (_LookCamera) _LookCamera(*this);
}

void StudentSkillData::FillStart() {
    if (_FillStart) _FillStart(*this);
}

void StudentSkillData::ReSet() {
    angle = 0;
    InSkill = false;
    skillCool = baseSkillCool;
}
