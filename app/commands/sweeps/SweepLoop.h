#pragma once
// The one loop of a `ber` sweep: its steps in the table's order (a point, or
// with --find a density and target's search) from the first one not yet in
// the table. A signal (app/commands/sweeps/SweepInterrupt.h) stops the step in
// progress at its point's next block and begins no further step; the tests'
// hold waits before the step it names.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/commands/sweeps/SweepInterrupt.h"

// Runs step `index` (from 0) into its row; none when a signal cut it short.
template <class Row>
using SweepStep = std::function<std::optional<Row>(std::size_t index)>;

// Told each step's row when it is finished, in order.
template <class Row>
using SweepRowFinished = std::function<void(const Row& row)>;

// The rows of the steps from firstStep on: all of them, or those finished before a signal came.
template <class Row>
std::vector<Row> RunSweepSteps(std::size_t steps, std::size_t firstStep, const SweepStep<Row>& step,
                               const SweepRowFinished<Row>& finished = {}) {
  std::vector<Row> rows;
  for (std::size_t index = firstStep; index < steps; ++index) {
    SweepInterrupt::HoldIfAsked(index + 1);
    if (SweepInterrupt::Stop()) break;
    std::optional<Row> row = step(index);
    if (!row) break;
    rows.push_back(std::move(*row));
    if (finished) finished(rows.back());
  }
  return rows;
}
