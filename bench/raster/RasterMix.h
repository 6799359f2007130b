// The program's drawing of one run with the raster primitives.
#pragma once

#include <cstdint>

#include "PlotScene.h"

// Clear, two grids, four lines, four dash-dot lines, 599 step segments, 41 rings.
void DrawMixWithRaster(uint8_t* const* table, const PlotScene& scene);
