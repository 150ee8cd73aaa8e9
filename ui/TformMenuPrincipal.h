// The main window: the algorithm it uses, the key field, the input box with
// copy, save, encrypt and decrypt, the result box with copy, save and close,
// and the maker's web link along the bottom edge.
//
// The controls are public members under their layout names. What the eight
// click handlers do with texts, files and dialogs lives in plain functions
// (BoxText, TextFile, SaveDialog); dialogs are reached through `Dialogs`.
#pragma once

#include <QWidget>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velvarin::ui {

class Dialogs;
class SaveDialog;

class TformMenuPrincipal final : public QWidget {
    Q_OBJECT
public:
    explicit TformMenuPrincipal(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TformMenuPrincipal() override;

    QGroupBox* GroupBox1;
    QRadioButton* opAlgoritmoAES;
    QRadioButton* opAlgoritmoAge;  // the age format with a passphrase
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* txtClave;
    QPlainTextEdit* mTextoCifrarDescifrar;
    QLabel* Label2;
    QGroupBox* GroupBox3;
    QPlainTextEdit* mTextoResultado;
    QPushButton* bCopiarTextoCifrado;
    QPushButton* bGuardarTextoResultado;
    QPushButton* bCerrar;
    QLabel* Label14;
    QPushButton* bGuardarTextoCD;
    QPushButton* bCopiarTextoCifrar;
    QPushButton* bCifrar;
    QPushButton* bDescrifrar;
    QLabel* Label3;
    QProgressBar* pbOcupado;  // shown while an age operation runs
    SaveDialog* dlGuardar;

public slots:
    void bCerrarClick();
    void bCopiarTextoCifradoClick();
    void Label14Click();
    void bCopiarTextoCifrarClick();
    void bCifrarClick();
    void bDescrifrarClick();
    void bGuardarTextoCDClick();
    void bGuardarTextoResultadoClick();

signals:
    // An age operation has ended and its outcome is shown.
    void ageOperationFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Operation;
    static const Operation kEncrypt;
    static const Operation kDecrypt;

    void BuildLayout();
    void DescribeForScreenReaders();
    void ConnectHandlers();
    void RunOperation(const Operation& operation);
    void StartAgeOperation(const Operation& operation, const QString& text);
    void AgeOperationEnded();
    void ShowAgeOutcome(bool encrypt, std::string& result, std::exception_ptr failure);
    void SetBusy(bool busy);
    void StopAgeOperation();
    void Encrypt(const std::string& text, std::string_view key);
    void Decrypt(const std::string& text, std::string_view key);
    void CopyBox(QPlainTextEdit* box);
    void SaveBox(QPlainTextEdit* box);
    void OpenFileInto(QPlainTextEdit* box);
    void DropFilesOn(QPlainTextEdit* box, const QStringList& paths);
    void LoadFileInto(QPlainTextEdit* box, const QString& path);
    void Prompt(const QString& text, QWidget* focusAfterwards);
    void PromptAtCharacter(const QString& text, QPlainTextEdit* box, const QString& boxText, std::size_t position);

    Dialogs& dialogs_;
    QString lastOpenedFile_;  // where the open dialog starts next time
    // The age operation running on its own thread, scrypt taking seconds.
    struct AgeWork;
    std::unique_ptr<AgeWork> ageWork_;
};

}  // namespace velvarin::ui
