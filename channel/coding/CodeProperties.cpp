/*
 * Measures a parity-check matrix: its size, rank, degree counts and girth. The girth comes from
 * repeated breadth-first searches that share one set of arrays and pass the best length so far
 * from one to the next, so later searches stop sooner. Each search must hand the arrays back
 * cleared.
 */
#include "channel/coding/CodeProperties.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "channel/coding/Gf2Elimination.h"

namespace {

// Nodes 0 ... n - 1 are the variables, n ... n + m - 1 the checks.
struct TTannerSearch {
  const TParityCheck& h;
  // A depth of -1 marks a node not yet reached. The order matters: parent is sized from depth.
  std::vector<int> depth, parent, queue;

  explicit TTannerSearch(const TParityCheck& code)
      : h(code), depth(static_cast<std::size_t>(code.n + code.Checks()), -1), parent(depth.size(), -1) {
    queue.reserve(depth.size());
  }

  template <class Visit>
  void Neighbours(int node, const Visit& visit) const {
    if (node < h.n)
      for (const int check : h.columns[static_cast<std::size_t>(node)]) visit(h.n + check);
    else
      for (const int variable : h.rows[static_cast<std::size_t>(node - h.n)]) visit(variable);
  }

  // The shortest cycle through `start`'s search tree shorter than `best`, else `best`.
  int ShortestFrom(int start, int best) {
    // If two variables share two checks, the search from one reaches the other at depth 2 through
    // the first check; the second check, at depth 1, then closes a cycle of 1 + 2 + 1 = 4.
    queue.clear();
    queue.push_back(start);
    depth[static_cast<std::size_t>(start)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int node = queue[head];
      const int d = depth[static_cast<std::size_t>(node)];
      if (2 * d + 1 >= best) break;  // every cycle still to be closed is at least this long
      Neighbours(node, [&](int next) {
        const auto at = static_cast<std::size_t>(next);
        // Without this the edge just walked would count as a cycle.
        if (next == parent[static_cast<std::size_t>(node)]) return;
        if (depth[at] < 0) {
          depth[at] = d + 1;
          parent[at] = node;
          queue.push_back(next);
        } else {
          best = std::min(best, d + depth[at] + 1);
        }
      });
    }
    // Only queued nodes were marked, so clearing those restores the -1 the next search relies on,
    // without touching the whole graph.
    for (const int node : queue) depth[static_cast<std::size_t>(node)] = parent[static_cast<std::size_t>(node)] = -1;
    return best;
  }
};

std::map<int, int> Degrees(const std::vector<std::vector<int>>& lists) {
  std::map<int, int> degrees;
  for (const std::vector<int>& list : lists) ++degrees[static_cast<int>(list.size())];
  return degrees;
}

}  // namespace

int TannerGirth(const TParityCheck& h) {
  constexpr int kNone = std::numeric_limits<int>::max();
  TTannerSearch search(h);
  int best = kNone;
  // Every cycle passes through a variable, so checks need not be starts. A bipartite graph has no
  // simple cycle shorter than 4, so finding one of 4 ends the search.
  for (int variable = 0; variable < h.n && best > 4; ++variable) best = search.ShortestFrom(variable, best);
  return best == kNone ? 0 : best;
}

TCodeProperties PropertiesOf(const TParityCheck& h) {
  TCodeProperties properties;
  properties.n = h.n;
  properties.m = h.Checks();
  properties.rank = ReduceParityCheck(h).rank;
  properties.variableDegrees = Degrees(h.columns);
  properties.checkDegrees = Degrees(h.rows);
  properties.girth = TannerGirth(h);
  return properties;
}
