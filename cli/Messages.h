// What velvarin-cli tells its user on standard error: every line begins with
// "velvarin-cli: ", and says what happened; a second line, "velvarin-cli:
// pista: …", says what to try where that helps.
#pragma once

#include <exception>
#include <string>

#include "codec/Base64Fault.h"

namespace velvarin::cli {

struct Message {
    std::string text;
    std::string hint;  // none when empty
};

// The message for a failure, in Spanish whatever its source.
Message DescribeFailure(std::exception_ptr failure);

// What is wrong with a text that is not Base64, and where.
Message DescribeBase64Fault(const Base64Fault& fault);

// A failure: its line, and its hint.
void ReportFailure(const Message& message);

// Something the user should know of a command that did its work:
// "velvarin-cli: aviso: …", and its hint.
void Warn(const Message& message);

}  // namespace velvarin::cli
