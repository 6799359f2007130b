#pragma once
// What the rotated-text program draws and where, shared with its test.

namespace rotated_text {

inline constexpr const char* kCaption = "Rotated Text Probe";
inline constexpr int kClientWidth = 400;
inline constexpr int kClientHeight = 300;
// Reading order is visible in the ink: a narrow start, a heavy end.
inline constexpr const char* kText = "i.l:E2PR4#MW";
// Top-left corners (before any turn) of the three drawings, in client coordinates.
inline constexpr int kFirstX = 20, kFirstY = 20;     // angle 0
inline constexpr int kTurnedX = 40, kTurnedY = 280;  // angle 900: runs upwards from here
inline constexpr int kAgainX = 140, kAgainY = 200;   // angle 0 again

}  // namespace rotated_text
