// The main form right after construction, inspected in this process: the
// display connection goes to a private X server, the message loop never runs.

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/window/Psimu3.h"
#include "channel/simulator/PlotBuffer.h"
#include "channel/simulator/PlotFrame.h"
#include "channel/simulator/Run.h"
#include "platform/Application.h"
#include "testkit/ExpectedPicture.h"
#include "testkit/harness/GuiTest.h"

namespace {

// Kept at file scope because the whole suite shares it; no test resets it, so it lasts until
// static destruction.
std::unique_ptr<guitest::XServer> server;

// The image component's picture, as the harness compares pictures.
guitest::Image Picture(const TXImage3& xmg) {
  std::vector<guitest::Rgb> pixels;
  // Pixels are appended row by row from the top, the same order in which expected::Plot fills its
  // image.
  for (int y = 0; y < xmg.PictureHeight(); ++y)
    for (int x = 0; x < xmg.PictureWidth(); ++x) {
      const TRgb shown = xmg.PicturePixel(x, y);
      pixels.push_back({shown.r, shown.g, shown.b});
    }
  return guitest::Image(xmg.PictureWidth(), xmg.PictureHeight(), std::move(pixels));
}

// The form is created once for the suite, so every test sees the state that earlier ones left in
// Form1. Tests that expect the start-up state must therefore run before the one that calls
// MakeRun.
class FormCreateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<guitest::XServer>(guitest::serverOptionsForCurrentTest());
    // Must come before Initialize, so that the connection goes to the private server; the 1
    // replaces a DISPLAY inherited from the environment.
    setenv("DISPLAY", server->displayName().c_str(), 1);
    Application->Initialize();
    Application->CreateForm(Form1);
  }
};

}  // namespace

// The colours themselves are checked with the palette's table (tests/app).
TEST_F(FormCreateTest, PaletteTableHoldsExactlyThePlotsPalette) {
  // Stops here when the form was not created, before the loop dereferences it.
  ASSERT_NE(Form1, nullptr);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& got = Form1->xmg->PalTable[i];
    const plot::TColour want = plot::ColourOf(i);
    EXPECT_EQ((std::array<int, 4>{got.peRed, got.peGreen, got.peBlue, got.peFlags}),
              (std::array<int, 4>{want.red, want.green, want.blue, 0}))
        << "entry " << i;
  }
}

TEST_F(FormCreateTest, BuffersZeroAndOneAreReadyAndBufferTwoIsEmpty) {
  TXImage3* xmg = Form1->xmg;
  EXPECT_EQ(xmg->BmpCount, 3);
  for (int k : {0, 1}) {
    EXPECT_EQ(int(xmg->Bmp[k]->Width), 600);
    EXPECT_EQ(int(xmg->Bmp[k]->Height), 400);
    // Entry 0 must be the last of the 400 scan lines, because plot rows count from the bottom;
    // expected::Plot reverses the same order for display.
    EXPECT_EQ(xmg->ScanTable[k][0], xmg->Bmp[k]->ScanLine[399]);
  }
  // The third buffer is counted in BmpCount but has no size yet.
  EXPECT_EQ(int(xmg->Bmp[2]->Width), 0);
  EXPECT_EQ(int(xmg->Bmp[2]->Height), 0);
  EXPECT_EQ((std::array<int, 4>{xmg->Left, xmg->Top, xmg->Width, xmg->Height}), (std::array<int, 4>{40, 40, 600, 400}));
}

TEST_F(FormCreateTest, ThePictureIsTheStartUpFrameAtTheImagesSize) {
  TXImage3* xmg = Form1->xmg;
  ASSERT_EQ(xmg->PictureWidth(), 600) << "never the stored 105 x 105";
  ASSERT_EQ(xmg->PictureHeight(), 400);
  // Plot(0) is the bare frame, so this holds only while the shared form has made no run.
  EXPECT_EQ(guitest::CountDifferences(Picture(*xmg), expected::Plot(0)), 0);
}

TEST_F(FormCreateTest, ValueLabelsAndHeadingsStandInTheirPlaces) {
  struct Placed {
    TLabel* label;
    const char* caption;
    int left, top;  // left < 0: ends 4 pixels left of the plot
  };
  const Placed labels[] = {
      {Form1->Label1, "-3.0", -1, 384},
      {Form1->Label2, "-2.0", -1, 334},
      {Form1->Label3, "-1.0", -1, 284},
      {Form1->Label4, "0.0", -1, 234},
      {Form1->Label5, "+1.0", -1, 184},
      {Form1->Label6, "+2.0", -1, 134},
      {Form1->Label7, "+3.0", -1, 84},
      {Form1->Label8, "Raw Data:", 40, 5},
      {Form1->Label9, "Precoder:", 340, 5},
      {Form1->Label10, "NRZI Encoder:", 40, 445},
      {Form1->Label11, "Sampled Data:", 340, 445},
  };
  for (const Placed& p : labels) {
    EXPECT_EQ(AnsiString(p.label->Caption), p.caption);
    EXPECT_EQ(int(p.label->Height), 13) << p.caption;
    EXPECT_EQ(int(p.label->Top), p.top) << p.caption;
    // The plot starts at 40, so the right edge must be at 40 - 4 = 36. The edge is checked rather
    // than Left because the width varies with the text: a label 20 wide would have to start at 16.
    if (p.left < 0) EXPECT_EQ(p.label->Left + p.label->Width, 36) << p.caption;
    else EXPECT_EQ(int(p.label->Left), p.left) << p.caption;
  }
}

// Creating the form must make it the main form without showing it.
TEST_F(FormCreateTest, TheWindowIsStillHiddenAndTheFormIsTheMainForm) {
  EXPECT_EQ(Application->MainForm, Form1);
  EXPECT_FALSE(Form1->Showing());
  EXPECT_EQ(AnsiString(Form1->Caption), expected::kCaption);
  EXPECT_EQ((std::array<int, 2>{Form1->ClientWidth, Form1->ClientHeight}), (std::array<int, 2>{688, 483}));
}

// The run event tells every listener of every run, in the order they came, with
// the run's number and a record equal to the replayed series' (last: it makes runs).
TEST_F(FormCreateTest, EveryRunListenerHearsEachRunWithItsRecord) {
  // Holds copies of the record's arrays, so the comparison does not depend on what the record
  // contains after the callback has returned.
  struct THeard {
    int listener;
    long number;
    std::vector<std::int32_t> raw, sampled;
    std::vector<float> waveform;
  };
  std::vector<THeard> heard;
  for (int listener : {1, 2})
    Form1->AddRunListener([&heard, listener](long number, const TRunRecord& run) {
      heard.push_back({listener,
                       number,
                       {std::begin(run.rawBits), std::end(run.rawBits)},
                       {std::begin(run.sampledValues), std::end(run.sampledValues)},
                       {std::begin(run.waveform), std::end(run.waveform)}});
    });
  Form1->MakeRun();
  Form1->MakeRun();

  // Two listeners times two runs; a wrong count stops the test before the indexing below could
  // leave the vector.
  ASSERT_EQ(heard.size(), 4u);
  // A fresh series starts at run 1, so it matches the form only if the form had made no run before
  // this test. The plot buffer merely gives Next rows to draw into; its picture is not compared.
  TRunSeries series;
  TPlotBuffer plot;
  TRunRecord replayed;
  for (long number : {1, 2}) {
    series.Next(replayed, plot.ScanTable());
    for (int listener : {1, 2}) {
      // Entries are grouped by run, then by listener in the order they were added: run 2 for
      // listener 1 is at 2 * 1 + 0 = 2.
      const THeard& h = heard[2 * (number - 1) + (listener - 1)];
      EXPECT_EQ(h.listener, listener) << "run " << number;
      EXPECT_EQ(h.number, number);
      EXPECT_EQ(h.raw, std::vector<std::int32_t>(std::begin(replayed.rawBits), std::end(replayed.rawBits)));
      EXPECT_EQ(h.sampled,
                std::vector<std::int32_t>(std::begin(replayed.sampledValues), std::end(replayed.sampledValues)));
      // Floats are compared without tolerance, so the form and the replay must compute exactly the
      // same values.
      EXPECT_EQ(h.waveform, std::vector<float>(std::begin(replayed.waveform), std::end(replayed.waveform)));
    }
  }
}
