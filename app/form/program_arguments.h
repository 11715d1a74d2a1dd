// The window program's two answers on the command line, given without a
// window or a display: its version and a short usage in the user's
// language. Every other argument is left alone, as the window takes none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mobconv::form {

// What the window program prints on stdout for its first argument before it
// exits with 0: "mobconv VERSION" for --version, the usage (Japanese or
// English) for --help or -h; nothing, and the window opens, for any other
// argument or none.
std::optional<std::string> ArgumentAnswer(std::optional<std::string_view> firstArgument,
                                          std::string_view version, bool japanese);

}  // namespace mobconv::form
