/*
 * Registers the two template fields for reflection, then has FigureLook build the figure on the
 * component's own node when the component awakes.
 */
#include "units/StudentLook.h"

#include "engine/core/Reflection.h"
#include "units/FigureLook.h"

const bool StudentLook::registered_ = engine::TypeRegistry::Component<StudentLook>("StudentLook")
                                          .Field("look", &StudentLook::look)
                                          .Field("normal", &StudentLook::normal)
                                          .Done();

void StudentLook::Awake() { FigureLook::Build(node(), look, normal); }
