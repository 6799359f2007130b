# The hardening a Debian package's binaries are built with: position-independent
# executables, stack protector, checked string and memory calls, and a
# read-only relocation table resolved at start-up (full RELRO, BIND_NOW).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
# _FORTIFY_SOURCE only works in optimised code.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)
