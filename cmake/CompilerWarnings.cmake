# Warnings as an INTERFACE target that every project target links PRIVATE.
add_library(mobconv_warnings INTERFACE)
target_compile_options(mobconv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wcast-align)
if(MOBCONV_WERROR)
  target_compile_options(mobconv_warnings INTERFACE -Werror)
endif()
