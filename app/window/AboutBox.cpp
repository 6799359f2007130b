#include "app/window/AboutBox.h"

#include "app/ProgramVersion.h"
#include "platform/Application.h"

std::string AboutText(std::string_view version) {
  return "E2PR4 Signal Simulator " + std::string(version) +
         "\n\n"
         "Each run draws 40 new pseudo-random bits and passes them through an E2PR4 read channel. "
         "The four sequences are the raw bits, the bits after the precoder 1/(1 xor D^4), their NRZI "
         "form and the sampled values of the target 1 + 2D - 2D^3 - D^4 (a negative value shows its "
         "digit under a bar). The plot shows the read-back waveform, one dipulse for every precoded 1, "
         "with white rings at the 41 sampling instants."
         "\n\n"
         "C, Alt+C, space or a click on the button: the next run\n"
         "Ctrl+S: save the picture as a PNG file\n"
         "Ctrl+C: copy the run as text\n"
         "D: the detection window (C or space: a run; Up, Down, Page Up, Page Down: the SNR; N: noise off "
         "or on; Escape: close it)\n"
         "F1: this box\n"
         "Ctrl+Q: quit"
         "\n\n"
         "MIT License. Copyright (c) The E2PR4 Signal Simulator authors.";
}

void ShowAboutBox() { Application->MessageBox(AboutText(E2PR4SIM_VERSION), kAboutCaption, MB_OK | MB_ICONINFORMATION); }
