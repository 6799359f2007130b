/*
 * A component that logs its id when destroyed makes the order of destruction visible. The tests
 * build small ownership trees, then delete either the owner or an owned component and check the
 * log or the owner's list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Classes.h"

namespace {

class TTracked : public TComponent {
 public:
  TTracked(TComponent* owner, std::vector<int>& log, int id) : TComponent(owner), log_(log), id_(id) {}
  ~TTracked() override { log_.push_back(id_); }

 private:
  // Held by reference, so the vector must be declared before the components that write to it and
  // outlive them.
  std::vector<int>& log_;
  int id_;
};

}  // namespace

TEST(Component, OwnerDestroysWhatItOwnsLastCreatedFirst) {
  std::vector<int> destroyed;
  auto* root = new TTracked(nullptr, destroyed, 0);
  auto* child = new TTracked(root, destroyed, 1);
  new TTracked(child, destroyed, 2);
  new TTracked(root, destroyed, 3);
  EXPECT_EQ(root->ComponentCount(), 2);
  delete root;
  // Each owner's own destructor runs first, then its components go, last created first.
  EXPECT_EQ(destroyed, (std::vector<int>{0, 3, 1, 2}));
}

TEST(Component, DestroyingAnOwnedComponentLeavesItsOwnersList) {
  std::vector<int> destroyed;
  TTracked root(nullptr, destroyed, 0);
  auto* child = new TTracked(&root, destroyed, 1);
  child->SetName("child");
  EXPECT_EQ(root.FindComponent("child"), child);
  // The child must leave root's list here, or root's destructor would delete it again.
  delete child;
  EXPECT_EQ(root.ComponentCount(), 0);
  EXPECT_EQ(root.FindComponent("child"), nullptr);
}
