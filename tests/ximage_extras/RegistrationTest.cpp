// Ximage3::Register offers TXImage3 on the palette page "Samples" to a design
// environment's hook; with no design environment the registration fails.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ComponentRegistration.h"
#include "ximage/Ximage3.h"

namespace {

TEST(Registration, WithoutADesignEnvironmentIsAComponentError) {
  const TRegisterComponentsHook none = SetRegisterComponentsHook(nullptr);
  try {
    Ximage3::Register();
    ADD_FAILURE() << "no exception";
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "Invalid component registration");
  }
  SetRegisterComponentsHook(none);
}

TEST(Registration, PutsExactlyTXImage3OnTheSamplesPage) {
  struct Call {
    AnsiString page;
    std::vector<TComponentClass> classes;
  };
  std::vector<Call> calls;
  const TRegisterComponentsHook previous =
      SetRegisterComponentsHook([&](const AnsiString& page, const std::vector<TComponentClass>& classes) {
        calls.push_back({page, classes});
      });
  Ximage3::Register();
  SetRegisterComponentsHook(previous);

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].page, "Samples");
  ASSERT_EQ(calls[0].classes.size(), 1u);
  const TComponentClass& registered = calls[0].classes[0];
  EXPECT_EQ(registered, ComponentClass<TXImage3>());
  EXPECT_FALSE(registered == ComponentClass<TImage>()) << "the class itself, not its base";
  EXPECT_EQ(registered.ClassName, "TXImage3");

  // What a designer drops on a form: a component with three buffers, owned by the form.
  TComponent form(nullptr);
  auto* made = dynamic_cast<TXImage3*>(registered.Create(&form));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->BmpCount, 3);
  EXPECT_EQ(form.ComponentCount(), 1);
}

}  // namespace
