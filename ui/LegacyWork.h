// An operation of Velvarin's own format on a box's text, as the window runs
// it: the same steps on the window's thread for a short text, and on the
// worker's thread for a long one (IsLongText), so that the window keeps
// painting. What it
// takes is held apart from the boxes (a HeldText is shared, not copied), so
// that nothing the user does meanwhile changes it.
#pragma once

#include <QtGlobal>

#include "frontend/Sentences.h"
#include "platform/Secret.h"
#include "ui/HeldText.h"

namespace velvarin::ui {

struct LegacyWork {
    frontend::Direction direction;
    HeldText text;   // the input box's
    SecretBytes key;  // the bytes the format is keyed with
    // The text's bytes when they had to be converted for the operation: the
    // window lends its buffer for the work, so that a long text's bytes cost
    // fresh memory once, not at every operation.
    SecretBytes converted;
    // Decrypting: give what deciphers in spite of a failed check, as the
    // user has asked.
    bool recover = false;

    // What it gives.
    HeldText result;
    bool checkFailed = false;  // decrypting, not recovering: a wrong key or a damaged text
    qsizetype zeroAt = 0;      // decrypting: where the first zero byte stands in the result, from 1; 0 for none
};

// Runs the work; its failures are the operations' own (EUnrepresentableCharacter
// for a character Windows-1252 cannot hold, the decoder's for a text that is
// not Base64). Either thread.
void RunLegacyWork(LegacyWork& work);

}  // namespace velvarin::ui
