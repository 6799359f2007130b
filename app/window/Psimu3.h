#pragma once
// The main form and the channel simulator it runs.

#include <cstdint>
#include <functional>
#include <optional>

#include "channel/ChannelModel.h"
#include "channel/PulseTable.h"
#include "channel/Run.h"
#include "channel/Waveform.h"
#include "platform/Forms.h"
#include "ximage/Ximage3.h"

class TForm1 : public TForm {
 public:  // published: the stored layout binds these by name
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TLabel* Label6;
  TLabel* Label7;
  TLabel* Label8;
  TLabel* Label9;
  TLabel* Label10;
  TLabel* Label11;
  TButton* Button1;
  TXImage3* xmg;
  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);

 public:
  explicit TForm1(TComponent* Owner);

  // The one sequence of a run's steps: the button, its keys and every other
  // window that asks for a run come here.
  void MakeRun();
  long RunsSoFar() const { return runs_; }
  // The last run's record, none before the first run.
  const std::optional<TRunRecord>& LastRun() const { return lastRun_; }
  // Told of each run, with its number (1 for the first) and record, once the form shows it.
  std::function<void(long number, const TRunRecord& run)> OnRun;

 private:
  void RecordRun();
  long runs_ = 0;
  std::optional<TRunRecord> lastRun_;
};

extern TForm1* Form1;

// The channel arrays of the last run.
extern std::int32_t rawBits[kBitsPerRun];
extern std::int32_t precodedBits[kBitsPerRun];
extern std::int32_t sampledValues[kBitsPerRun];
extern std::int32_t nrziBits[kBitsPerRun];

// The dipulse, built once at start-up, and the waveform of the last run.
extern float pulseTable[kPulseTableSize];
extern float waveform[kWaveformLength];

// Draws the plot frame into buffer 0 of Form1's image.
void DrawBackground();
