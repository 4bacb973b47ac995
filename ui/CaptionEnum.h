#pragma once

// Captions and endings, stored in the archive by number.
enum class CaptionEnum { Start = 0, Reminisc = 1, NE = 2, HE = 3, DE = 4 };
