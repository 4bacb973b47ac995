/*
 * Reads student templates into shared records and remembers them by path until the program ends.
 * LoadAll sends each listed path through Load, which digs out the StudentController entry and its
 * definition; ParallelData uses the same Load for the twin, so both share one cache.
 */
#include "campaign/StudentTemplete.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "framework/ResManager.h"

const std::string& StudentTemplete::Identifier() const {
    // The result is a reference, so the fallback has to outlive the call.
    static const std::string none;
    return data ? data->Identifier : none;
}

std::shared_ptr<const UnitData_SO> StudentTemplete::ParallelData() const {
    if (parallelStudent.empty()) return data;
    // Only the twin's data is read, not its parallelStudent, so two templates that name each other
    // do not loop.
    auto twin = Load(parallelStudent);
    return twin ? twin->data : data;
}

std::shared_ptr<const StudentTemplete> StudentTemplete::Load(const std::string& path) {
    static ResManager::Dic<const StudentTemplete> known;
    if (auto it = known.find(path); it != known.end()) return it->second;
    std::shared_ptr<const StudentTemplete> result;
    auto json = ResManager::LoadRes<engine::Json>(path, &ResManager::goDic(), true);
    const engine::Json* comps = json ? json->find("components") : nullptr;
    const engine::Json* stu = nullptr;
    // There is no break, so with several StudentControllers the last one counts.
    if (comps && comps->isArray())
        for (size_t i = 0; i < comps->size(); ++i)
            if (const engine::Json* t = (*comps)[i].find("type");
                t && t->isString() && t->asString() == "StudentController")
                stu = &(*comps)[i];
    if (!stu) {
        engine::Log::Error("学生模板 " + path + ": no StudentController");
    } else {
        auto t = std::make_shared<StudentTemplete>();
        t->path = path;
        engine::ReadContext ctx;
        ctx.file = engine::Resources::FileFor(path);
        if (const engine::Json* a = stu->find("attribute"))
            engine::FieldCodec<std::shared_ptr<const UnitData_SO>>::Read(*a, t->data, ctx,
                                                                         "attribute");
        if (const engine::Json* p = stu->find("parallelStudent"); p && p->isString())
            t->parallelStudent = p->asString();
        if (t->data)
            result = t;
        else
            engine::Log::Error(ctx.error.empty() ? ctx.file + ": key \"attribute\": missing"
                                                 : ctx.error);
    }
    // Failures are stored as null too, so a bad template is logged once and later calls return
    // null at once.
    known[path] = result;
    return result;
}

std::vector<std::shared_ptr<const StudentTemplete>> StudentTemplete::LoadAll() {
    std::vector<std::shared_ptr<const StudentTemplete>> out;
    for (const std::string& p : engine::Resources::List("Student"))
        if (auto t = Load(p)) out.push_back(t);
    // Load returns only templates with data, so the comparison may dereference it; equal ids keep
    // the listing's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->data->id < b->data->id; });
    return out;
}
