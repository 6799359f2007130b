/*
 * Finds a shape by its exact, case-sensitive word, and makes the build fail if the table's order
 * departs from the enum's, by which ShapeRow indexes.
 */
#include "channel/recording/TransitionShapes.h"

namespace {

using transition_shapes::kRows;

constexpr bool RowsInShapeOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<std::size_t>(kRows[i].shape) != i) return false;
  return true;
}
static_assert(RowsInShapeOrder(), "a shape's row is found by its value");

}  // namespace

std::optional<TTransitionShape> ShapeNamed(std::string_view name) {
  for (const TTransitionShapeRow& row : kRows)
    if (row.name == name) return row.shape;
  return std::nullopt;
}
