// Table-driven tests: the rows of a TEST_P table are named after themselves.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace mobconv::test {

// Names the rows of a TEST_P table after their `name` member, with the dots
// of file names made underscores, since test names allow no dots.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        std::string name(row.param.name);
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    }
};

}  // namespace mobconv::test
