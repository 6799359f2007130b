#pragma once
// The detection window beside the main one: made at its first opening, it
// follows the main form's runs from then on, through the form's run event.

#include <cstdint>
#include <optional>

#include "channel/runs/RecordingRun.h"

class TForm1;

// Opens the window, or raises it when open; it shows the main form's last run at once.
void ShowDetectionWindow(TForm1& main);
// The same at start-up, at the SNR and noise seed the command line gave, and
// with its channel when the command line chose a recording channel, or the
// ideal channel's target when it chose one other than E2PR4.
void ShowDetectionWindow(TForm1& main, double snrDb, std::uint64_t seed,
                         const std::optional<TRecordingRunSettings>& channel = std::nullopt,
                         const std::optional<TPartialResponseTarget>& idealTarget = std::nullopt);
