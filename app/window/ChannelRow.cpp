#include "app/window/ChannelRow.h"

namespace {

constexpr int kChannels = 3, kTargets = 4;
constexpr const char* kChannelNames[kChannels] = {"Ideal E2PR4", "Lorentzian", "tanh"};
constexpr const char* kTargetNames[kTargets] = {"PR4", "EPR4", "E2PR4", "optimised"};
constexpr const char* kTargetKeys[kTargets] = {"pr4", "epr4", "e2pr4", nullptr};
constexpr double kDensityStep = 0.1, kTapsStep = 1, kJitterStep = 0.01;

template <typename TChoice>
TChoice Stepped(TChoice choice, int count, bool back) {
  return static_cast<TChoice>((static_cast<int>(choice) + (back ? count - 1 : 1)) % count);
}

}  // namespace

TChannelRow::TChannelRow(TLabel& channel, TSpinEdit& density, TLabel& target, TSpinEdit& taps, TSpinEdit& jitter)
    : channel_(channel), density_(density), target_(target), taps_(taps), jitter_(jitter) {
  for (TSpinEdit* edit : {&density_, &taps_, &jitter_}) edit->OnChange = [this](TObject*) { Changed(); };
  Show();
}

std::optional<TRunDensitySettings> TChannelRow::Settings() const {
  if (channelChoice_ == TChannelChoice::IdealE2pr4) return std::nullopt;
  TRunDensitySettings settings;
  settings.channel.shape = channelChoice_ == TChannelChoice::Tanh ? TTransitionShape::Tanh : TTransitionShape::Lorentz;
  settings.channel.density = density_.Value;
  if (const char* key = kTargetKeys[static_cast<int>(targetChoice_)]) settings.target = NamedTarget(key);
  settings.taps = static_cast<int>(taps_.Value);
  settings.jitter = jitter_.Value;
  return settings;
}

void TChannelRow::Apply(const TRunDensitySettings& settings) {
  channelChoice_ = settings.channel.shape == TTransitionShape::Tanh ? TChannelChoice::Tanh : TChannelChoice::Lorentzian;
  targetChoice_ = TTargetChoice::Optimised;
  for (int t = 0; t + 1 < kTargets; ++t)
    if (settings.target && settings.target->name == kTargetKeys[t]) targetChoice_ = static_cast<TTargetChoice>(t);
  density_.Value = settings.channel.density;
  taps_.Value = settings.taps;
  jitter_.Value = settings.jitter;
  Changed();
}

void TChannelRow::Choose(TChannelChoice channel) {
  channelChoice_ = channel;
  Changed();
}

void TChannelRow::Choose(TTargetChoice target) {
  targetChoice_ = target;
  Changed();
}

bool TChannelRow::KeyPressed(TShortCut key) {
  const bool back = (key & scShift) != 0;
  const double sign = back ? -1 : 1;
  switch (key & ~scShift) {
    case 'H': Choose(Stepped(channelChoice_, kChannels, back)); return true;
    case 'T': Choose(Stepped(targetChoice_, kTargets, back)); return true;
    case 'D': density_.StepBy(sign * kDensityStep); return true;
    case 'K': taps_.StepBy(sign * kTapsStep); return true;
    case 'J': jitter_.StepBy(sign * kJitterStep); return true;
    default: return false;
  }
}

void TChannelRow::Show() {
  channel_.Caption = std::string(kChannelNames[static_cast<int>(channelChoice_)]) + " (H)";
  target_.Caption = std::string(kTargetNames[static_cast<int>(targetChoice_)]) + " (T)";
}

void TChannelRow::Changed() {
  Show();
  if (OnChange) OnChange();
}
