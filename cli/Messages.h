// What velvarin-cli tells its user on standard error: every line begins with
// "velvarin-cli: ", and says what happened; a second line, "velvarin-cli:
// pista: …", says what to try where that helps.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "codec/Base64Fault.h"

namespace velvarin::cli {

struct Message {
    std::string text;
    std::string hint;  // none when empty
};

// The message for a failure: its own, and its hint (error/Error.h).
Message DescribeFailure(std::exception_ptr failure);

// What is wrong with a text that is not Base64, and where.
Message DescribeBase64Fault(const Base64Fault& fault);

// A text that decodes to `bytes` bytes, fewer than its length header takes:
// velvarin-cli's words for what the window calls a stream read error.
Message DescribeShortText(std::size_t bytes);

// A failure: its line, and its hint.
void ReportFailure(const Message& message);

// Something the user should know of a command that did its work:
// "velvarin-cli: aviso: …", and its hint.
void Warn(const Message& message);

// A hint alone, of a command that did its work: "velvarin-cli: pista: …".
void Hint(const std::string& hint);

}  // namespace velvarin::cli
