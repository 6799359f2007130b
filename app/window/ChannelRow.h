#pragma once
// The detection window's channel row: which channel the runs are read back
// through (the ideal E2PR4 channel, or a recording channel of Lorentzian or
// tanh transitions at a density Ds), the target its equaliser aims at and its
// detector's trellis, the equaliser's taps and the transition jitter. Each is
// stepped by a key as well as by its control (Shift steps back):
//   H channel, D Ds (0.1), T target, K taps (1), J jitter (0.01).

#include <functional>
#include <optional>

#include "channel/RunAtDensity.h"
#include "platform/Forms.h"
#include "platform/SpinEdit.h"

enum class TChannelChoice { IdealE2pr4, Lorentzian, Tanh };
enum class TTargetChoice { Pr4, Epr4, E2pr4, Optimised };

class TChannelRow {
 public:
  // The row's controls, placed by the form's layout.
  TChannelRow(TLabel& channel, TSpinEdit& density, TLabel& target, TSpinEdit& taps, TSpinEdit& jitter);

  // The recording channel's settings; none for the ideal E2PR4 channel.
  std::optional<TRunDensitySettings> Settings() const;
  // Shows these settings (a Lorentzian or tanh channel; a PR4, EPR4, E2PR4 or optimised target).
  void Apply(const TRunDensitySettings& settings);
  void Choose(TChannelChoice channel);
  void Choose(TTargetChoice target);
  // Handles the row's keys; true when the key was one of them.
  bool KeyPressed(TShortCut key);

  // Told after every change of a choice or a value.
  std::function<void()> OnChange;

 private:
  void Show();
  void Changed();

  TLabel& channel_;
  TSpinEdit& density_;
  TLabel& target_;
  TSpinEdit& taps_;
  TSpinEdit& jitter_;
  TChannelChoice channelChoice_ = TChannelChoice::IdealE2pr4;
  TTargetChoice targetChoice_ = TTargetChoice::E2pr4;
};
