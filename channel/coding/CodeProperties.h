#pragma once
// What `e2pr4sim code` says about a code: its size, the rank of H, the degree
// distributions and the girth of its Tanner graph.

#include <map>

#include "channel/coding/ParityCheck.h"

struct TCodeProperties {
  int n = 0, m = 0, rank = 0;
  int k() const { return n - rank; }
  std::map<int, int> variableDegrees;  // degree -> variables of that degree
  std::map<int, int> checkDegrees;     // degree -> checks of that degree
  int girth = 0;                       // 0: the graph has no cycle
};

TCodeProperties PropertiesOf(const TParityCheck& h);

// The shortest cycle of the Tanner graph (edges counted), 0 for none: a
// breadth-first search from every variable node, each cut off once it cannot beat the best found.
int TannerGirth(const TParityCheck& h);
