/*
 * Turns the way a job ended into two strings, so that tests can compare the exact failure class
 * and its message as plain values.
 */
#include "tests/support/failures.h"

#include "records/errors.h"

namespace mobconv::test {
namespace {

std::string ClassName(const Exception& e) {
    // Through a polymorphic reference typeid gives the class actually thrown, so a subclass of a
    // listed error falls through to the last line instead of passing as its base.
    const std::type_info& type = typeid(e);
    if (type == typeid(EStringListError)) return "EStringListError";
    if (type == typeid(EFOpenError)) return "EFOpenError";
    if (type == typeid(EFCreateError)) return "EFCreateError";
    if (type == typeid(EWriteError)) return "EWriteError";
    return std::string("other mobconv::Exception ") + type.name();
}

}  // namespace

Outcome RunJob(const std::function<void()>& job) {
    try {
        job();
    } catch (const Exception& e) {
        return {ClassName(e), e.Message()};
    } catch (const std::exception& e) {
        return {std::string("escaped ") + typeid(e).name(), e.what()};
    } catch (...) {
        return {"escaped unknown exception", ""};
    }
    // Reached only when the job returned normally, as every handler above returns its own result.
    return {"success", ""};
}

}  // namespace mobconv::test
