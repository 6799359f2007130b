#include "app/window/Psimu3.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/window/SequenceText.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/RandomBits.h"
#include "channel/simulator/Run.h"
#include "platform/Dialogs.h"

// The stored layout of Form1, built into the program from Psimu3.dfm.
extern const char Psimu3Layout[];

TForm1* Form1 = nullptr;

namespace {

// The channel arrays of the last run.
std::int32_t rawBits[kBitsPerRun];
std::int32_t precodedBits[kBitsPerRun];
std::int32_t sampledValues[kBitsPerRun];
std::int32_t nrziBits[kBitsPerRun];

// The dipulse, built by the first run, and the waveform of the last run.
float pulseTable[kPulseTableSize];
float waveform[kWaveformLength];

const TFormClass& Form1Class() {
  static const TFormClass published = TPublished<TForm1>("TForm1", Psimu3Layout)
                                          .Field("Label1", &TForm1::Label1)
                                          .Field("Label2", &TForm1::Label2)
                                          .Field("Label3", &TForm1::Label3)
                                          .Field("Label4", &TForm1::Label4)
                                          .Field("Label5", &TForm1::Label5)
                                          .Field("Label6", &TForm1::Label6)
                                          .Field("Label7", &TForm1::Label7)
                                          .Field("Label8", &TForm1::Label8)
                                          .Field("Label9", &TForm1::Label9)
                                          .Field("Label10", &TForm1::Label10)
                                          .Field("Label11", &TForm1::Label11)
                                          .Field("Button1", &TForm1::Button1)
                                          .Field("xmg", &TForm1::xmg)
                                          .Method("FormCreate", &TForm1::FormCreate)
                                          .Method("Button1Click", &TForm1::Button1Click);
  return published;
}

void SizeBuffer(TXImage3* image, int buffer) {
  image->Bmp[buffer]->Height = plot::kHeight;
  image->Bmp[buffer]->Width = plot::kWidth;
}

// A buffer gets its palette, then its size and scanline table, in that order.
void PrepareBuffer(TXImage3* image, int buffer) {
  image->AssignPalette(buffer);
  image->ResizeBmp(buffer, plot::kWidth, plot::kHeight);
}

TPlotPlace PlaceOf(const TXImage3* image) { return {image->Left, image->Top, image->Width, image->Height}; }

// The value labels -3.0 ... +3.0 end 4 pixels left of the plot, each centred
// on its value's row; the headings stand above and below the plot.
void PlaceLabels(TForm1& form) {
  struct ValueLabel {
    TLabel* label;
    double value;
    const char* format;
    double fraction;  // of the plot's height, from its top
  };
  const ValueLabel values[] = {
      {form.Label1, -3.0, "0.0", 0.875}, {form.Label2, -2.0, "0.0", 0.75},  {form.Label3, -1.0, "0.0", 0.625},
      {form.Label4, 0.0, "0.0", 0.5},    {form.Label5, 1.0, "+0.0", 0.375}, {form.Label6, 2.0, "+0.0", 0.25},
      {form.Label7, 3.0, "+0.0", 0.125},
  };
  const TPlotPlace plot = PlaceOf(form.xmg);
  for (const ValueLabel& v : values) {
    v.label->Caption = FormatFloat(v.format, v.value);
    v.label->Left = plot.left - v.label->Width - 4;
    v.label->Top = static_cast<int>(plot.height * v.fraction + plot.top - (v.label->Height / 2));
  }
  form.Label8->Left = plot.left;
  form.Label8->Top = 5;
  form.Label9->Left = plot.left + plot.width / 2;
  form.Label9->Top = 5;
  form.Label10->Left = plot.left;
  form.Label10->Top = plot.top + plot.height + 5;
  form.Label11->Left = plot.left + plot.width / 2;
  form.Label11->Top = plot.top + plot.height + 5;
}

}  // namespace

void DrawBackground() { DrawPlotFrame(Form1->xmg->ScanTable[0]); }

namespace {

// Built by the first run rather than at start-up: the first frame has no
// curve, and the table's 4800 sines are a sizeable share of a start.
void EnsurePulseTable() {
  static const bool built = (BuildPulseTable(pulseTable), true);
  (void)built;
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Form1Class()) {}

void TForm1::FormCreate(TObject*) {
  ForceCurrentDirectory = true;

  xmg->Left = 40;
  xmg->Top = 40;
  xmg->Height = plot::kHeight;
  xmg->Width = plot::kWidth;

  SizeBuffer(xmg, 0);
  SizeBuffer(xmg, 1);
  plot::WritePalette(xmg->PalTable);
  PrepareBuffer(xmg, 0);
  PrepareBuffer(xmg, 1);

  xmg->Canvas->Draw(0, 0, xmg->Bmp[0]);

  PlaceLabels(*this);
  DrawBackground();
  xmg->Canvas->Draw(0, 0, xmg->Bmp[0]);
}

void TForm1::Button1Click(TObject*) { MakeRun(); }

// The five steps of a run. Everything goes to this form's own image and canvas,
// so the frame is drawn here rather than through DrawBackground, which reaches Form1's.
void TForm1::MakeRun() {
  DrawPlotFrame(xmg->ScanTable[0]);
  GenerateRunBits(ProgramGenerator(), rawBits, precodedBits, sampledValues, nrziBits);
  EnsurePulseTable();
  PrintSequences(Canvas, PlaceOf(xmg), rawBits, precodedBits, nrziBits, sampledValues);
  PlotRunWaveform(xmg->ScanTable[0], precodedBits, pulseTable, waveform);
  xmg->Canvas->Draw(0, 0, xmg->Bmp[0]);
  ++runs_;
  RecordRun();
}

// The run's record, by value: listeners keep no reference to the form's arrays.
void TForm1::RecordRun() {
  TRunRecord& run = lastRun_.emplace();
  std::copy(std::begin(rawBits), std::end(rawBits), run.rawBits);
  std::copy(std::begin(precodedBits), std::end(precodedBits), run.precodedBits);
  std::copy(std::begin(sampledValues), std::end(sampledValues), run.sampledValues);
  std::copy(std::begin(nrziBits), std::end(nrziBits), run.nrziBits);
  std::copy(std::begin(waveform), std::end(waveform), run.waveform);
  for (const TRunListener& listener : runListeners_) listener(runs_, run);
}

void TForm1::AddRunListener(TRunListener listener) { runListeners_.push_back(std::move(listener)); }
