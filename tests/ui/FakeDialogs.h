// Answers the window's dialogs in place of a user and records what they showed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/Dialogs.h"

class FakeDialogs final : public velvarin::ui::Dialogs {
public:
    struct ErrorBox {
        QString caption;
        QString text;
    };

    QStringList prompts;
    QList<ErrorBox> errors;
    struct Question {
        QString caption;
        QString text;
    };
    QList<Question> questions;
    // The user's answers to the next questions; none left answers "No".
    QList<bool> questionAnswers;
    QList<velvarin::ui::SaveFileRequest> saveRequests;
    // The user's answers to the next save dialogs; an answer without a file
    // name, or none left, cancels.
    QList<velvarin::ui::SaveFileChoice> saveAnswers;
    QList<velvarin::ui::OpenFileRequest> openRequests;
    // The files the user picks in the next open dialogs; none left cancels.
    QStringList openAnswers;
    QList<velvarin::frontend::Format> passphraseRequests;
    // The passphrases the user chooses to use in the next passphrase
    // dialogs; none left closes the dialog.
    QStringList passphraseAnswers;
    // Runs while a dialog is open, as the user looks at it.
    std::function<void()> whileOpen;

    void Inform(QWidget*, const QString& text) override {
        prompts << text;
        if (whileOpen) whileOpen();
    }

    std::optional<velvarin::ui::SaveFileChoice> AskSaveFile(QWidget*,
                                                            const velvarin::ui::SaveFileRequest& request) override {
        saveRequests << request;
        if (whileOpen) whileOpen();
        if (saveAnswers.isEmpty()) return std::nullopt;
        const velvarin::ui::SaveFileChoice answer = saveAnswers.takeFirst();
        if (answer.fileName.isEmpty()) return std::nullopt;
        return answer;
    }

    void ShowError(QWidget*, const QString& caption, const QString& text) override {
        errors << ErrorBox{caption, text};
        if (whileOpen) whileOpen();
    }

    std::optional<QString> AskOpenFile(QWidget*, const velvarin::ui::OpenFileRequest& request) override {
        openRequests << request;
        if (whileOpen) whileOpen();
        if (openAnswers.isEmpty()) return std::nullopt;
        return openAnswers.takeFirst();
    }

    bool AskWarning(QWidget*, const QString& caption, const QString& text) override {
        questions << Question{caption, text};
        if (whileOpen) whileOpen();
        return !questionAnswers.isEmpty() && questionAnswers.takeFirst();
    }

    std::optional<velvarin::SecretBytes> AskPassphrase(QWidget*, velvarin::frontend::Format format) override {
        passphraseRequests << format;
        if (whileOpen) whileOpen();
        if (passphraseAnswers.isEmpty()) return std::nullopt;
        return velvarin::SecretBytes(passphraseAnswers.takeFirst().toStdString());
    }

    bool Untouched() const {
        return prompts.isEmpty() && errors.isEmpty() && saveRequests.isEmpty() && openRequests.isEmpty() &&
               questions.isEmpty() && passphraseRequests.isEmpty();
    }
};
