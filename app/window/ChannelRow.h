#pragma once
// The detection window's channel row: which channel the runs are read back
// through (the ideal channel, or a recording channel of one of the
// shapes of channel/recording/TransitionShapes.h at a density Ds), the target
// its equaliser aims at and its detector's trellis (one of
// channel/targets/TargetTable.h within the window's limits; on the ideal
// channel the samples' own target, a fixed one), the equaliser's
// taps and the transition jitter. Each is stepped by a key as well as by its
// control (Shift steps back):
//   H channel, D Ds (0.1), T target, K taps (1), J jitter (0.01).
// H and T step through the choices the row has always had (the ideal channel,
// Lorentzian, tanh; PR4, EPR4, E2PR4, optimised), so that their presses land
// where they did; Ctrl+H and Ctrl+T step through every choice, erf, PR2 and
// PR1221 too. The ideal channel keeps a target of its own, so that H comes back
// to it as it was left; its T passes over the optimised target, which needs an
// equaliser's design. D, K and J do nothing on the ideal channel.

#include <functional>
#include <optional>

#include "channel/runs/RecordingRun.h"
#include "platform/Forms.h"
#include "platform/SpinEdit.h"

class TChannelRow {
 public:
  // The row's controls, placed by the form's layout.
  TChannelRow(TLabel& channel, TSpinEdit& density, TLabel& target, TSpinEdit& taps, TSpinEdit& jitter);

  // The recording channel's settings; none for the ideal channel.
  std::optional<TRecordingRunSettings> Settings() const;
  // The ideal channel's target; none on a recording channel.
  std::optional<TPartialResponseTarget> IdealTarget() const;
  // Shows these settings: a recording channel, and a target the window offers (none: the optimised one).
  void Apply(const TRecordingRunSettings& settings);
  // Shows the ideal channel with this fixed target.
  void ApplyIdealTarget(const TPartialResponseTarget& target);
  // Handles the row's keys; true when the key was one of them.
  bool KeyPressed(TShortCut key);

  // Told after every change of a choice or a value.
  std::function<void()> OnChange;

 private:
  void Show();
  void Changed();
  bool StepField(TShortCut letter, double sign);

  TLabel& channel_;
  TSpinEdit& density_;
  TLabel& target_;
  TSpinEdit& taps_;
  TSpinEdit& jitter_;
  int channelChoice_;      // in the row's list of channels: the ideal one first, then the shapes
  int targetChoice_;       // in the row's list of targets: the recording channel's
  int idealTargetChoice_;  // the ideal channel's, a fixed one
};
