/*
 * Draws the scene's picture through the raster primitives, from the background up to the curve and
 * its rings.
 */
#include "RasterMix.h"

#include "raster/Raster.h"

void DrawMixWithRaster(uint8_t* const* table, const PlotScene& scene) {
  ClearBmp(table, PlotScene::kWidth, PlotScene::kHeight);
  DrawGrid(table, 400, 600, 13, 3, 2);
  DrawGrid(table, 400, 600, 3, 3, 10);
  Line(table, 0, 350, 599, 350, 11);
  Line(table, 0, 50, 599, 50, 11);
  Line(table, 100, 50, 100, 349, 12);
  Line(table, 499, 50, 499, 349, 12);
  for (int32_t y : {300, 250, 150, 100}) {
    // Set anew for each row, so all four lines start at the same point of the pattern.
    uint16_t pattern = 0x183C, phase = 0;
    DashLine(table, 0, y, 599, y, 8, pattern, phase);
  }
  for (int32_t x = 0; x + 1 < PlotScene::kWidth; ++x)
    StepSegment(table, x, scene.curveRows[x], scene.curveRows[x + 1], 14);
  for (int32_t j = 0; j < PlotScene::kMarkers; ++j)
    Ring2(table, scene.markerColumns[j], scene.markerRows[j], 15);
}
