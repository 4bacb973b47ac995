#pragma once

// How the player dies.
enum class DeathMode { None = 0, Jump = 1, Assassin = 2, Crazy = 3 };
