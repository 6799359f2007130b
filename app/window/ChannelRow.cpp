/*
 * Holds the row's channel choice and its two target choices, and turns them, with the three number
 * fields, into what a run is read with. Settings and IdealTarget split the answer: the channel
 * choice decides which of them has a value, and the other is then empty. Key steps of the choices,
 * changes of the fields and both Apply calls end in Changed, which renews the captions before it
 * tells the listener.
 */
#include "app/window/ChannelRow.h"

#include <string>
#include <vector>

#include "channel/recording/ChannelLimits.h"
#include "channel/recording/TransitionShapes.h"
#include "channel/targets/TargetTable.h"

namespace {

constexpr double kTapsStep = 1;
// The choices H and T step through: those the row had before erf, PR2 and PR1221 came.
constexpr int kFirstChannels = 3, kFirstTargets = 4;
// Choice 0 is the ideal channel, so a choice c above it stands for TransitionShapes()[c - 1].
constexpr int kIdealChannel = 0;

// The targets the window offers, in the table's order.
const std::vector<const TTargetRow*>& WindowTargets() {
  // Built once, at the first call. The entries point into TargetTable()'s own rows, which must
  // therefore stay where they are.
  static const std::vector<const TTargetRow*> targets = [] {
    std::vector<const TTargetRow*> offered;
    for (const TTargetRow& row : TargetTable())
      if (OffersTarget(kWindowChannelLimits, row)) offered.push_back(&row);
    return offered;
  }();
  return targets;
}

int ChannelCount() { return 1 + static_cast<int>(TransitionShapes().size()); }

// Gives -1 for a name the window doesn't offer. The Apply methods test for it; the constructor
// doesn't, and relies on "e2pr4" being offered.
int TargetIndex(std::string_view name) {
  const std::vector<const TTargetRow*>& targets = WindowTargets();
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i]->name == name) return static_cast<int>(i);
  return -1;
}

// The next choice of `count` on (or back), among the first `first` unless every one is stepped through,
// and never one `passedOver` refuses.
template <class PassedOver>
int Stepped(int choice, int count, int first, bool back, bool every, PassedOver passedOver) {
  // Stepping back adds count - 1, since % of a negative number would be negative. With count 5 and
  // first 3, a plain step on from 2 tries 3 and 4 and lands on 0; a step back from 0 tries 4 and 3
  // and lands on 2. The loop ends only if some choice below `first` is not refused.
  do choice = (choice + (back ? count - 1 : 1)) % count;
  while ((!every && choice >= first) || passedOver(choice));
  return choice;
}

int Stepped(int choice, int count, int first, bool back, bool every) {
  return Stepped(choice, count, first, back, every, [](int) { return false; });
}

TPartialResponseTarget FixedTarget(const TTargetRow& row) { return {std::string(row.name), row.g}; }

}  // namespace

TChannelRow::TChannelRow(TLabel& channel, TSpinEdit& density, TLabel& target, TSpinEdit& taps, TSpinEdit& jitter)
    : channel_(channel),
      density_(density),
      target_(target),
      taps_(taps),
      jitter_(jitter),
      channelChoice_(kIdealChannel),
      targetChoice_(TargetIndex("e2pr4")),
      idealTargetChoice_(TargetIndex("e2pr4")) {
  // The handlers hold `this`, so the row must keep its address and outlive the fields' last
  // change.
  for (TSpinEdit* edit : {&density_, &taps_, &jitter_}) edit->OnChange = [this](TObject*) { Changed(); };
  Show();
}

std::optional<TRecordingRunSettings> TChannelRow::Settings() const {
  if (channelChoice_ == kIdealChannel) return std::nullopt;
  TRecordingRunSettings settings;
  settings.channel.shape = TransitionShapes()[channelChoice_ - 1].shape;
  settings.channel.density = density_.Value;
  const TTargetRow& target = *WindowTargets()[targetChoice_];
  // A generalised target is told by leaving settings.target empty; Apply turns that back into
  // "gpr:5".
  if (!target.Generalised()) settings.target = FixedTarget(target);
  settings.taps = static_cast<int>(taps_.Value);
  settings.jitter = jitter_.Value;
  return settings;
}

std::optional<TPartialResponseTarget> TChannelRow::IdealTarget() const {
  if (channelChoice_ != kIdealChannel) return std::nullopt;
  return FixedTarget(*WindowTargets()[idealTargetChoice_]);
}

void TChannelRow::Apply(const TRecordingRunSettings& settings) {
  // The reverse of the lookup in Settings: it holds only while the shapes' enum values count the
  // rows of TransitionShapes() from 0.
  channelChoice_ = 1 + static_cast<int>(settings.channel.shape);
  const int target = settings.target ? TargetIndex(settings.target->name) : TargetIndex("gpr:5");
  // A target the window doesn't offer leaves the earlier choice standing.
  if (target >= 0) targetChoice_ = target;
  density_.Value = settings.channel.density;
  taps_.Value = settings.taps;
  jitter_.Value = settings.jitter;
  Changed();
}

void TChannelRow::ApplyIdealTarget(const TPartialResponseTarget& target) {
  channelChoice_ = kIdealChannel;
  // IdealTarget hands out this row's coefficients without a check, so a generalised target must
  // not become the choice; such a one, or an unknown name, leaves the old choice.
  if (const int index = TargetIndex(target.name); index >= 0 && !WindowTargets()[index]->Generalised())
    idealTargetChoice_ = index;
  Changed();
}

bool TChannelRow::KeyPressed(TShortCut key) {
  const bool back = (key & scShift) != 0, every = (key & scCtrl) != 0;
  const double sign = back ? -1 : 1;
  switch (key & ~(scShift | scCtrl)) {
    case 'H':
      channelChoice_ = Stepped(channelChoice_, ChannelCount(), kFirstChannels, back, every);
      Changed();
      return true;
    case 'T': {
      const bool ideal = channelChoice_ == kIdealChannel;
      // A reference, so that the step changes the target of the channel now shown and leaves the
      // other's alone.
      int& choice = ideal ? idealTargetChoice_ : targetChoice_;
      choice = Stepped(choice, static_cast<int>(WindowTargets().size()), kFirstTargets, back, every,
                       [ideal](int next) { return ideal && WindowTargets()[next]->Generalised(); });
      Changed();
      return true;
    }
    default: return StepField(key & ~(scShift | scCtrl), sign);
  }
}

// D, K and J step a recording channel's fields; on the ideal channel, which has none of them, they do nothing.
bool TChannelRow::StepField(TShortCut letter, double sign) {
  // The letters below return true on the ideal channel too: the key counts as handled though no
  // field moves.
  const bool recording = channelChoice_ != kIdealChannel;
  switch (letter) {
    case 'D':
      if (recording) density_.StepBy(sign * static_cast<double>(kWindowChannelLimits.densityStepMilli) / 1000);
      return true;
    case 'K':
      if (recording) taps_.StepBy(sign * kTapsStep);
      return true;
    case 'J':
      if (recording) jitter_.StepBy(sign * kWindowChannelLimits.jitterStep);
      return true;
    default: return false;
  }
}

void TChannelRow::Show() {
  const std::string channel = channelChoice_ == kIdealChannel
                                  ? "Ideal " + std::string(TargetRowNamed(IdealTarget()->name)->title)
                                  : std::string(TransitionShapes()[channelChoice_ - 1].title);
  channel_.Caption = channel + " (H)";
  const int target = channelChoice_ == kIdealChannel ? idealTargetChoice_ : targetChoice_;
  target_.Caption = std::string(WindowTargets()[target]->title) + " (T)";
}

void TChannelRow::Changed() {
  // The captions come first, so that a listener finds them already matching the choices.
  Show();
  if (OnChange) OnChange();
}
