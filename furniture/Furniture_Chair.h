#pragma once
#include "furniture/Furniture_Table.h"

class Furniture_Chair : public Furniture_Table {};
