/*
 * Connects the window's two box types to files: saving a box's held text, loading a file chosen in
 * a dialog, and loading a dropped file. Save converts the text to the operations' bytes before it
 * asks for a file name, so a character that cannot be converted is prompted at its place and no
 * dialog opens. OpenInto and DropOn both end in LoadInto, which reads under a wait cursor and then
 * either prompts the refusal or shows the text and focuses the box.
 */
#include "ui/BoxFiles.h"

#include <QFileInfo>
#include <QPlainTextEdit>

#include "error/Error.h"
#include "platform/Secret.h"
#include "ui/BoxText.h"
#include "ui/Dialogs.h"
#include "ui/OpenedFile.h"
#include "ui/InputBox.h"
#include "ui/Prompts.h"
#include "ui/ResultView.h"
#include "ui/SaveDialog.h"
#include "ui/TextFile.h"
#include "ui/WaitCursor.h"

namespace velvarin::ui {

template <class Box>
void BoxFiles::Save(Box* box) {
    const HeldText text = HeldTextOf(*box);
    // `bytes` may view this storage, so it stays in scope until the write below.
    SecretBytes converted;  // a plain text, as often as not
    std::string_view bytes;
    try {
        bytes = text.ForOperation(converted);
    } catch (const EUnrepresentableCharacter& e) {
        const QString characters = text.ToCharacters();
        // The prompt gets the same characters the failure's position was counted in.
        prompter_.PromptAtCharacter(SaveCharacterPrompt(characters, e), box, characters, e.position);
        return;
    }
    // The dialog opens only after the conversion succeeded; cancelling it writes nothing.
    if (!saveDialog_.Execute(window_)) return;
    WaitCursor wait;
    WriteTextFile(saveDialog_.FileName(), bytes);
}

template <class Box>
void BoxFiles::OpenInto(Box* box) {
    // The dialog opens where the last file was opened or saved.
    const QString last = lastOpenedFile_.isEmpty() ? saveDialog_.FileName() : lastOpenedFile_;
    const auto path =
        dialogs_.AskOpenFile(window_, {saveDialog_.Filters(), last.isEmpty() ? QString() : QFileInfo(last).path()});
    if (!path) return;
    // Remembered only for an accepted choice, so a cancelled dialog leaves the next starting
    // folder unchanged.
    lastOpenedFile_ = *path;
    LoadInto(box, *path);
}

template <class Box>
void BoxFiles::DropOn(Box* box, const QStringList& paths) {
    // Two or more paths load none of them.
    if (paths.size() > 1) {
        prompter_.Prompt(OneFileAtATimePrompt(), box);
        return;
    }
    LoadInto(box, paths.constFirst());
}

namespace {

void ShowIn(InputBox* box, HeldText text) { box->Load(std::move(text)); }
void ShowIn(ResultView* box, HeldText text) { box->setHeldText(std::move(text)); }

}  // namespace

template <class Box>
void BoxFiles::LoadInto(Box* box, const QString& path) {
    OpenedFile opened;
    {
        WaitCursor wait;
        opened = ReadTextFile(path);
    }
    if (opened.refusal != FileRefusal::None) {
        prompter_.Prompt(RefusalPrompt(opened.refusal, path), box);
        return;
    }
    ShowIn(box, std::move(opened.text));
    box->setFocus(Qt::OtherFocusReason);
}

// The templates are defined here, so only these two box types link.
template void BoxFiles::Save(InputBox*);
template void BoxFiles::Save(ResultView*);
template void BoxFiles::OpenInto(InputBox*);
template void BoxFiles::OpenInto(ResultView*);
template void BoxFiles::DropOn(InputBox*, const QStringList&);
template void BoxFiles::DropOn(ResultView*, const QStringList&);

}  // namespace velvarin::ui
