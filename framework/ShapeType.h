#pragma once

// The outline a point is placed on inside a user-interface element.
enum class ShapeType { Circle = 0, Ellipse = 1, Rectangle = 2, Prismatic = 3 };
