#pragma once
// The main form and the channel simulator it runs. The run's arrays are the
// form's own; every other reader learns of a run from the run event's record.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "channel/simulator/ChannelModel.h"
#include "channel/simulator/PulseTable.h"
#include "channel/simulator/Run.h"
#include "channel/simulator/Waveform.h"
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
  // The last run's record, none before the first run: for a listener that comes late.
  const std::optional<TRunRecord>& LastRun() const { return lastRun_; }
  // The run event: each listener is told of each run, with its number (1 for the
  // first) and record, once the form shows it, in the order the listeners came.
  using TRunListener = std::function<void(long number, const TRunRecord& run)>;
  void AddRunListener(TRunListener listener);

 private:
  void RecordRun();
  long runs_ = 0;
  std::optional<TRunRecord> lastRun_;
  std::vector<TRunListener> runListeners_;
};

extern TForm1* Form1;

// Draws the plot frame into buffer 0 of Form1's image.
void DrawBackground();
