# Sanitizers as an INTERFACE target; linked by every target so the runtime matches.
add_library(mobconv_sanitizers INTERFACE)
if(MOBCONV_SANITIZE)
  target_compile_options(mobconv_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(mobconv_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# Project targets link this one: warnings, sanitizers and hardening
# (cmake/Hardening.cmake).
add_library(mobconv_options INTERFACE)
target_link_libraries(mobconv_options INTERFACE mobconv_warnings mobconv_sanitizers
                                                mobconv_hardening)
