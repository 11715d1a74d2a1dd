// A job's failure as the command line tells it: in its own sentences, in the
// user's language, with the system's reason in that language too. The core
// hands over what failed as data (records/errors.h); the window words the
// same data with its own fixed template.
#pragma once

#include <string>

#include "records/errors.h"

namespace mobconv::cli {

// The sentence for a failure about a file (UTF-8): what could not be done to
// which file and why; a missing or mistaken folder on the way is named as
// the folder it is; an input that could not be read as its encoding is told
// what failed at which line.
std::string FileFailureText(const FileFailureDetail& failure);

// The reason alone, in the user's language (UTF-8).
std::string ReasonText(const FailureReason& reason, std::string_view coreText);

// The hint after a failure about a file, or empty: an output that could not
// be made for want of permission is told the --dir remedy.
std::string FileFailureHint(const FileFailureDetail& failure);

// The message of the failure being handled (UTF-8), for every failure:
// file failures as above, the core's others as its message with the "."
// rule of the window. Only to be called inside a catch block.
std::string CaughtFailureText();

}  // namespace mobconv::cli
