// Standard input, output and error as the program found them.
#pragma once

namespace velvarin::cli {

// Opens /dev/null onto each of descriptors 0 to 2 that is closed, so that no
// file the program opens later takes one of their numbers (a temporary file
// that became standard input would be read as the text). Call it first.
void OpenClosedStandardStreams();

// Whether standard input, or output, was closed when the program started:
// then it is no text to read, nor a place for the result.
bool StandardInputWasClosed();
bool StandardOutputWasClosed();

}  // namespace velvarin::cli
