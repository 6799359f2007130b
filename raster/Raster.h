// Raster primitives: free functions that write 8-bit colour indices straight into
// a buffer through its scanline table.
//
// A scanline table is the array of row pointers of one buffer: entry y points at
// pixel x = 0 of row y, row 0 is the bottom row, and consecutive entries are one
// constant stride apart (column walks read entries 0 and 1 for that stride).
//
// Every primitive trusts its arguments: no clipping, no state, no allocation and,
// in release builds, no checks. Debug builds assert the few preconditions that can
// be seen from the arguments alone. Colours are ints of which only the low byte is
// used. Horizontal and vertical runs include both ends; general lines and step
// segments include their start point and exclude their end point.
//
// The main plot draws with six of these: ClearBmp, DrawGrid, Line and DashLine for
// the frame, StepSegment and Ring2 for a run's waveform; the detection window adds
// HLine, VLine, DashHLine, LineThick and Ring3. The rest is offered for other
// pictures (other pixel operations, markers, discs, circles).
#pragma once

#include <cstdint>

// One offset from a circle's centre, y upwards.
struct TPoint32 {
  int32_t x;
  int32_t y;
};

// Buffer fill and axis-aligned lines.
void ClearBmp(uint8_t* const* table, int32_t width, int32_t height);
void FillBmp(uint8_t* const* table, int32_t width, int32_t height, int32_t colour);
void HLine(uint8_t* const* table, int32_t x1, int32_t y, int32_t x2, int32_t colour);
void VLine(uint8_t* const* table, int32_t x, int32_t y1, int32_t y2, int32_t colour);
void DrawGrid(uint8_t* const* table, int32_t height, int32_t width, int32_t nVertical,
              int32_t nHorizontal, int32_t colour);

// Line family: start point drawn, end point not; deltas must stay below 65536.
void Line(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void LineXor(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void LineInc(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void LineDec(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void LineAddSat(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t colour);
void LineSubSat(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t colour);
// Stores a 2 x 2 block (extending right and up) at every line pixel.
void LineThick(uint8_t* const* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               int32_t colour);

// Step segments: a vertical run from row y0 toward y1 (y1 excluded) whose first
// floor(n / 2) + 1 pixels lie in column x and the rest in column x + 1.
void StepSegment(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour);
void StepSegmentXor(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour);
void StepSegmentAddSat(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour);
void StepSegmentIncSat(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1);
void StepSegmentDecSat(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1);

// Patterned lines: bit 0 of the pattern decides the next pixel, then the pattern
// rotates right. The phase lengthens the pattern on diagonal steps of DashLine.
void DashHLine(uint8_t* const* table, int32_t x0, int32_t y, int32_t x1, int32_t colour,
               uint16_t& pattern);
void DashVLine(uint8_t* const* table, int32_t x, int32_t y0, int32_t y1, int32_t colour,
               uint16_t& pattern);
void DashLine(uint8_t* const* table, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
              uint16_t& pattern, uint16_t& phase);

// Point markers: fixed rings, and dots that fill the ring's inside.
void Ring1(uint8_t* const* table, int32_t x, int32_t y, int32_t colour);
void RingEven(uint8_t* const* table, int32_t x, int32_t y, int32_t colour);
void Ring2(uint8_t* const* table, int32_t x, int32_t y, int32_t colour);
void Ring3(uint8_t* const* table, int32_t x, int32_t y, int32_t colour);
void Ring4(uint8_t* const* table, int32_t x, int32_t y, int32_t colour);
void Dot1(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour, int32_t fillColour);
void DotEven(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour,
             int32_t fillColour);
void Dot2(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour, int32_t fillColour);
void Dot3(uint8_t* const* table, int32_t x, int32_t y, int32_t outlineColour, int32_t fillColour);

// Discs and circle outlines of radius r >= 1 around (x, y).
void Circle(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t colour);
void CircleXor(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t colour);
void Disc(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t colour);
void DiscOutlined(uint8_t* const* table, int32_t x, int32_t y, int32_t r, int32_t outlineColour,
                  int32_t fillColour);

// Circle geometry into caller-provided arrays.
// The first-quadrant arc from (r, 0) to (0, r); needs room for 2r records.
void QuarterCirclePoints(int32_t r, TPoint32* points, int32_t& count);
// The closed circle from a quarter arc of n >= 3 records: 4n - 3 records.
void FullCirclePoints(const TPoint32* quarter, TPoint32* points, int32_t n);
// The disc's row edges, top row first: 2r + 1 records in each of left and right.
void CircleSpans(const TPoint32* quarter, TPoint32* left, TPoint32* right, int32_t n,
                 int32_t& rows);
