// Ximage3::Register: offers TXImage3 to a design environment's component palette.

#include "platform/ComponentRegistration.h"
#include "ximage/Ximage3.h"

namespace Ximage3 {

void Register() { RegisterComponents("Samples", {ComponentClass<TXImage3>()}); }

}  // namespace Ximage3
