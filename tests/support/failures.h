// Checks that a job failed exactly as it should: with the very class of the
// core's failure, not merely a base or a subclass of it, and its message.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "tests/support/bytes.h"

namespace mobconv::test {

// Runs `job` and passes when it throws exactly `E` with the message `expected`.
template <typename E>
::testing::AssertionResult ThrowsWith(const std::function<void()>& job, std::string_view expected) {
    try {
        job();
    } catch (const E& e) {
        if (typeid(e) != typeid(E)) {
            return ::testing::AssertionFailure() << "threw " << typeid(e).name();
        }
        if (e.Message() == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "message\n    " << Hex(e.Message()) << "\nexpected\n    " << Hex(expected);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "threw " << typeid(e).name() << ": " << e.what();
    }
    return ::testing::AssertionFailure() << "threw nothing";
}

// How a job ended: `failure` is the exact class of the mobconv::Exception it
// threw ("EFOpenError", ...), or "success"; anything else that escaped is
// named with its what() so that the test fails visibly.
struct Outcome {
    std::string failure;
    std::string message;
};
Outcome RunJob(const std::function<void()>& job);

}  // namespace mobconv::test
