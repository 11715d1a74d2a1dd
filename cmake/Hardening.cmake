# The hardening of every program, as an INTERFACE target that mobconv_options
# carries: on Linux fortified sources (where the code is optimised, which
# they need, and not under the sanitizers, which check the same calls
# themselves), the stack protector and full RELRO with bind-now; the
# executables are position-independent as Debian's compiler makes them by
# default. Asking for -fPIE here would break the window: Qt's libraries are
# built to be called from code compiled with -fPIC, which they ask for, and
# the link-time optimiser would compile all of it as -fPIE again. The
# hardening test reads PIE from the programs like the rest. On Windows the
# address-space layout randomisation with high-entropy addresses and a
# non-executable stack and heap (NX), said on the link line rather than
# left to the linker's defaults.
add_library(mobconv_hardening INTERFACE)
if(WIN32)
  target_link_options(mobconv_hardening INTERFACE
    -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
else()
  if(NOT MOBCONV_SANITIZE)
    target_compile_options(mobconv_hardening INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  endif()
  target_compile_options(mobconv_hardening INTERFACE -fstack-protector-strong)
  target_link_options(mobconv_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
