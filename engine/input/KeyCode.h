#pragma once

namespace engine {

// A key code is a physical key position: the platform's scan code, so W/A/S/D stay put on any
// keyboard layout. 0 is "no key". Codes run densely from 1 to Input::KeyCount - 1.
using KeyCode = int;

// Named codes for keys the game reads directly. Values are the platform's scan codes; the input
// source checks them against the platform headers at compile time.
namespace Key {
inline constexpr KeyCode None = 0;
inline constexpr KeyCode A = 4, B = 5, C = 6, D = 7, E = 8, F = 9, G = 10, H = 11, I = 12, J = 13,
                         K = 14, L = 15, M = 16, N = 17, O = 18, P = 19, Q = 20, R = 21, S = 22,
                         T = 23, U = 24, V = 25, W = 26, X = 27, Y = 28, Z = 29;
inline constexpr KeyCode Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44;
inline constexpr KeyCode Right = 79, Left = 80, Down = 81, Up = 82;
inline constexpr KeyCode LeftCtrl = 224, LeftShift = 225, LeftAlt = 226;
inline constexpr KeyCode RightCtrl = 228, RightShift = 229, RightAlt = 230;
}  // namespace Key

}  // namespace engine
