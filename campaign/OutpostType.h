#pragma once

enum class OutpostType { Basic = 0, Extra1 = 1, Challeng = 2, Custom = 3 };
