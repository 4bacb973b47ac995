#pragma once

namespace engine::ui {

// Registers every UI component and struct with the field reflection, so window layouts can be
// written as templates. Idempotent; the UI server calls it on first use.
class UITypes {
public:
    static void Register();
};

}  // namespace engine::ui
