#include "ui/BoxFiles.h"

#include <QFileInfo>
#include <QPlainTextEdit>

#include "error/Error.h"
#include "platform/Secret.h"
#include "ui/BoxText.h"
#include "ui/Dialogs.h"
#include "ui/OpenedFile.h"
#include "ui/Prompts.h"
#include "ui/ResultView.h"
#include "ui/SaveDialog.h"
#include "ui/TextFile.h"
#include "ui/WaitCursor.h"

namespace velvarin::ui {

template <class Box>
void BoxFiles::Save(Box* box) {
    const QString text = BoxTextOf(*box);
    SecretBytes bytes;  // a plain text, as often as not
    try {
        bytes = BoxTextToSecretBytes(text);
    } catch (const EUnrepresentableCharacter& e) {
        prompter_.PromptAtCharacter(SaveCharacterPrompt(text, e), box, text, e.position);
        return;
    }
    if (!saveDialog_.Execute(window_)) return;
    WaitCursor wait;
    WriteTextFile(saveDialog_.FileName(), bytes.View());
}

template <class Box>
void BoxFiles::OpenInto(Box* box) {
    // The dialog opens where the last file was opened or saved.
    const QString last = lastOpenedFile_.isEmpty() ? saveDialog_.FileName() : lastOpenedFile_;
    const auto path =
        dialogs_.AskOpenFile(window_, {saveDialog_.Filters(), last.isEmpty() ? QString() : QFileInfo(last).path()});
    if (!path) return;
    lastOpenedFile_ = *path;
    LoadInto(box, *path);
}

template <class Box>
void BoxFiles::DropOn(Box* box, const QStringList& paths) {
    if (paths.size() > 1) {
        prompter_.Prompt(OneFileAtATimePrompt(), box);
        return;
    }
    LoadInto(box, paths.constFirst());
}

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
    box->setPlainText(opened.text);
    box->setFocus(Qt::OtherFocusReason);
}

template void BoxFiles::Save(QPlainTextEdit*);
template void BoxFiles::Save(ResultView*);
template void BoxFiles::OpenInto(QPlainTextEdit*);
template void BoxFiles::OpenInto(ResultView*);
template void BoxFiles::DropOn(QPlainTextEdit*, const QStringList&);
template void BoxFiles::DropOn(ResultView*, const QStringList&);

}  // namespace velvarin::ui
