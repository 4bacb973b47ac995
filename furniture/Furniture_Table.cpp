#include "furniture/Furniture_Table.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"

void Furniture_Table::PickDown(Prop_Base* item) {
    prop.Set(item);
    if (!item) return;
    item->node()->SetParent(node(), false);
    item->table = engine::Handle<Furniture_Table>(this);
    float u = engine::Random::Range(-0.5f, 0.5f), v = engine::Random::Range(-0.5f, 0.5f);
    item->node()->SetLocalPosition(rect.center +
                                   engine::Vector3(rect.extents.x * u, 0, rect.extents.z * v));
    item->node()->SetLocalEulerAngles({0, static_cast<float>(engine::Random::Range(0, 360)), 0});
}
