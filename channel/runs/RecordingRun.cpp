/*
 * Writes a run's bits on a recording channel, reads them back with jitter and noise, equalises and
 * detects them, and counts the errors. DetectRecordingRun drives the chain. It designs the
 * equaliser first, because the target's memory sets the length of the frame's tail and the taps
 * and delay set which samples are read. Jitter and noise come from seed, stream and run number
 * through Pattern, so the read-back can be rebuilt elsewhere, wider or at another phase, with the
 * same disturbances.
 */
#include "channel/runs/RecordingRun.h"

#include <memory>
#include <sstream>

#include "channel/detectors/Detection.h"
#include "channel/detectors/DetectorTable.h"
#include "channel/detectors/InputNoise.h"
#include "channel/noise/Noise.h"
#include "channel/recording/PeakSnr.h"

namespace {

// With the noise off, sigma is none and the equaliser is designed for a sigma of 0.
TEqualizerSettings EqualizerSettings(const TRecordingRunSettings& settings, std::optional<double> sigma) {
  TEqualizerSettings equalizer;
  equalizer.channel = settings.channel;
  equalizer.target = settings.target;
  equalizer.taps = settings.taps;
  equalizer.sigma = sigma.value_or(0);
  equalizer.jitter = settings.jitter;
  return equalizer;
}

// Callers ask for different lengths of one stream: the margins and the eye want more values than
// the run itself. They rely on position i holding the same value whatever count is.
std::vector<double> Pattern(std::uint64_t seed, std::uint32_t stream, long run, std::size_t count, double scale) {
  std::vector<double> values(count);
  StandardNormals(seed, stream, static_cast<std::uint64_t>(run), values);
  for (double& value : values) value *= scale;
  return values;
}

// The loop runs over a's length, so b must be at least as long.
int Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int count = 0;
  for (std::size_t k = 0; k < a.size(); ++k) count += a[k] != b[k];
  return count;
}

// The L samples of z on either side of the run's: the read-back L samples
// wider each way, the same taps. The run's own samples are left as they are.
void EqualizeMargins(const TRecordingRunSettings& settings, std::span<const std::uint8_t> frame, std::uint64_t seed,
                     long run, int margin, TRecordingRun& out) {
  const auto m = static_cast<std::size_t>(margin);
  const long firstSample = out.firstSample - margin;
  // The wider read-back starts again from the frame. The jitter pattern depends on the frame's
  // length and not on the sample range, so the transitions shift exactly as they did for the run.
  std::vector<double> readBack = RunReadBack(settings, frame, 0, firstSample, out.readBack.size() + 2 * m, seed, run);
  if (out.sigma) {
    // The lead noise is laid down backwards: ahead[0] goes to the sample just before the run's
    // first, ahead[1] to the one before that. A larger margin then adds values further out without
    // moving these.
    const std::vector<double> ahead = Pattern(seed, kRecordingRunLeadNoiseStream, run, m, *out.sigma);
    // Position 0 of this pattern falls on readBack[m], the run's own first sample, so the run's
    // samples get their old noise and the last m values go to the samples after it.
    const std::vector<double> noise = RunNoise(seed, run, out.readBack.size() + m, *out.sigma);
    for (std::size_t i = 0; i < m; ++i) readBack[i] += ahead[m - 1 - i];
    for (std::size_t i = 0; i < noise.size(); ++i) readBack[m + i] += noise[i];
  }
  // Output 0 of Equalize reads up to sample delay, so lowering the delay by the margin makes it
  // z_{-margin}. With 15 taps, delay 7 and margin 2, output 0 reads samples -9 to 5, and
  // firstSample has moved from -7 to -9 to match.
  TEqualizerDesign early = out.design;
  early.delay -= margin;  // z from z_{-margin} on
  std::vector<double> z(out.equalized.size() + 2 * m);
  Equalize(early, readBack, firstSample, z);
  // The middle of z repeats out.equalized and is dropped.
  out.before.assign(z.begin(), z.begin() + margin);
  out.after.assign(z.end() - margin, z.end());
}

}  // namespace

TRecordingRun DetectRecordingRun(const std::int32_t precoded[kBitsPerRun], const TRecordingRunSettings& settings,
                                 std::optional<double> snrPeakDb, std::uint64_t seed, long run) {
  TRecordingRun out;
  if (snrPeakDb) out.sigma = SigmaForPeakSnrDb(*snrPeakDb);
  const TEqualizerSettings equalizer = EqualizerSettings(settings, out.sigma);
  out.design = DesignEqualizer(equalizer);
  const int memory = out.design.target.Memory(), taps = static_cast<int>(out.design.taps.size());
  // The tail is equalised too, since the detector needs its samples to close the path in state 0.
  const int detected = kBitsPerRun + memory;

  const std::vector<std::uint8_t> frame = RunFrame(precoded, memory);
  out.written.assign(frame.begin(), frame.begin() + kBitsPerRun);

  // z_k reads r from k + delay - (taps - 1) to k + delay.
  out.firstSample = out.design.delay - (taps - 1);
  // One sample for each output plus taps - 1 for the filter's reach. With 40 bits, memory 4, 15
  // taps and delay 7 that is 58 samples, from -7 to 50.
  out.readBack =
      RunReadBack(settings, frame, 0, out.firstSample, static_cast<std::size_t>(detected + taps - 1), seed, run);
  if (out.sigma) {
    const std::vector<double> noise = RunNoise(seed, run, out.readBack.size(), *out.sigma);
    for (std::size_t i = 0; i < noise.size(); ++i) out.readBack[i] += noise[i];
  }

  out.equalized.assign(static_cast<std::size_t>(detected), 0.0);
  Equalize(out.design, out.readBack, out.firstSample, out.equalized);
  const int margin = settings.detector.SamplesAround();
  // This must follow the run's own read-back and equalising, whose sizes and first sample it takes
  // as its starting point.
  if (margin > 0) EqualizeMargins(settings, frame, seed, run, margin, out);

  out.detected.assign(kBitsPerRun, 0);
  TDetectorContext context{out.design.target};
  // The noise description is built from the same settings and design that shaped the equaliser
  // output, so it must be taken after the design.
  if (out.sigma) context.noise = RecordingInputNoise(equalizer, out.design);
  const std::unique_ptr<TDetector> detector = BuildDetector(settings.detector, context);
  // The soft buffer gets its size before Detect, which writes through a view of it; for a detector
  // without soft values it stays empty.
  if (detector->GivesSoftValues()) out.soft.assign(kBitsPerRun, 0.0);
  detector->Detect({out.equalized, out.detected, out.soft, out.before, out.after});

  // Sent and detected bits go through the same mapping, so userErrors counts differences in user
  // bits, not in written ones, and the two counts can differ.
  out.sentUser = UserBitsFromPrecoded(out.written);
  out.detectedUser = UserBitsFromPrecoded(out.detected);
  out.writtenErrors = Differences(out.written, out.detected);
  out.userErrors = Differences(out.sentUser, out.detectedUser);
  return out;
}

std::vector<std::uint8_t> RunFrame(const std::int32_t precoded[kBitsPerRun], int memory) {
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kBitsPerRun + memory), 0);
  // Only the lowest bit is kept. The tail needs no step of its own because the vector starts as
  // zeros.
  for (int k = 0; k < kBitsPerRun; ++k) frame[k] = static_cast<std::uint8_t>(precoded[k] & 1);
  return frame;
}

std::vector<double> RunReadBack(const TRecordingRunSettings& settings, std::span<const std::uint8_t> frame,
                                double shift, long firstSample, std::size_t count, std::uint64_t seed, long run) {
  // The shift goes into a copy of the channel, and both the read-back and the jitter must use that
  // copy to be sampled at the same phase.
  TRecordingChannel channel = settings.channel;
  channel.phase += shift;
  std::vector<double> readBack(count, 0.0);
  ReadBack(SampledBitResponse(channel), frame, firstSample, readBack);
  // The pattern has frame.size() + 1 values because a transition can also fall after the last bit,
  // on the return to the quiet medium: 45 for 44 bits.
  if (settings.jitter > 0)
    AddTransitionJitter(channel, frame,
                        Pattern(seed, kRecordingRunJitterStream, run, frame.size() + 1, settings.jitter), firstSample,
                        readBack);
  return readBack;
}

std::vector<double> RunNoise(std::uint64_t seed, long run, std::size_t count, double sigma) {
  return Pattern(seed, kRecordingRunNoiseStream, run, count, sigma);
}

double ReadBackAt(const TRecordingChannel& channel, std::span<const std::uint8_t> frame, double t) {
  // The quiet medium's own level, x = -1 through the whole step: 0 for a pulse shape, -1 for a step.
  constexpr double kFar = 1e9;
  double r = -(TransitionResponse(channel, kFar) - TransitionResponse(channel, -kFar)) / 2;
  int previous = 0;  // the quiet medium before the frame
  // The loop goes one past the frame to include the closing transition. For bits 1, 1 it adds +1
  // times the response at k = 0 and -1 times it at k = 2.
  for (std::size_t k = 0; k <= frame.size(); ++k) {
    const int c = k < frame.size() ? frame[k] : 0;  // and after it
    if (c != previous) r += (c - previous) * TransitionResponse(channel, t - static_cast<double>(k));
    previous = c;
  }
  return r;
}

std::string RecordingSettingsLine(const TRecordingRunSettings& settings) {
  // Indexed by the shape's enum value, so the names must keep the enum's order and grow with it.
  static constexpr const char* kShapes[] = {"lorentz", "tanh", "erf"};
  std::ostringstream line;
  line << "channel " << kShapes[static_cast<int>(settings.channel.shape)] << ':' << settings.channel.density
       << " target " << (settings.target ? settings.target->name : std::string("optimised")) << " taps "
       << settings.taps << " jitter " << settings.jitter;
  return line.str();
}
