/*
 * Pairs the OutpostType values 0 to 3 with names and Chinese labels; the numbers must match the
 * enum.
 */
#include "campaign/OutpostType.h"

template <>
const EnumTable EnumText<OutpostType>::table = {{0, "Basic", "经典夜"},
                                                {1, "Extra1", "惊魂夜"},
                                                {2, "Challeng", "挑战夜"},
                                                {3, "Custom", "自定义夜"}};
