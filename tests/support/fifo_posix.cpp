/*
 * Makes a FIFO with mkfifo, which also fails when the path already exists.
 */
#include <sys/stat.h>

#include <stdexcept>

#include "tests/support/files.h"

namespace mobconv::test {

void MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed for " + path);
}

}  // namespace mobconv::test
