#pragma once

// The kind of widget a settings row binds to its archive property.
enum class BtnItemType { Dropdown = 0, Toggle = 1, Slider = 2 };
