/*
 * Classes an area as Safety, the default in AreaPoint, or Dangerous.
 */
#pragma once

enum class AreaTypeEnum { Safety = 0, Dangerous = 1 };
