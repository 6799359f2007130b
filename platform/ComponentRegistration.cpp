/*
 * Holds the one hook in a function-local static, built on first use, so code running during static
 * initialisation can reach it too; installing swaps it, registering calls it.
 */
#include "platform/ComponentRegistration.h"

#include <utility>

namespace {

TRegisterComponentsHook& InstalledHook() {
  static TRegisterComponentsHook hook;
  return hook;
}

}  // namespace

TRegisterComponentsHook SetRegisterComponentsHook(TRegisterComponentsHook hook) {
  return std::exchange(InstalledHook(), std::move(hook));
}

void RegisterComponents(const AnsiString& page, const std::vector<TComponentClass>& classes) {
  const TRegisterComponentsHook& hook = InstalledHook();
  if (!hook) throw EComponentError("Invalid component registration");
  hook(page, classes);
}
