#include <stdexcept>

#include "tests/support/files.h"

namespace mobconv::test {

// Windows has no named pipe in the file system; a test that asks for one
// fails visibly instead of testing something else.
void MakeFifo(const std::string& path) { throw std::runtime_error("no FIFO on Windows: " + path); }

}  // namespace mobconv::test
