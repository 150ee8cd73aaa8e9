// The main window: the algorithm it uses, the key field with its strength
// meter, the input box with copy, save, encrypt and decrypt, the result box
// with copy, save and close, and the maker's web link along the bottom edge.
// The key field's "Generar contraseña…" (Ctrl+G) opens the passphrase
// dialog; the algorithm last chosen is remembered between runs.
//
// The controls are public members under their layout names, built in
// TformMenuPrincipalLayout.cpp. The window wires them to what does the work:
// the operations of both programs (frontend/), the texts' conversions
// (BoxText), files (BoxFiles), prompts (Prompts) and the worker thread
// (Worker); dialogs are reached through `Dialogs`.
#pragma once

#include <QWidget>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/Secret.h"
#include "ui/InputBox.h"
#include "ui/ResultView.h"

namespace velvarin::keys {
enum class Format;
}
namespace velvarin::frontend {
enum class Direction;
using keys::Format;
}

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velvarin::ui {

class BoxFiles;
class Dialogs;
class Prompter;
class SaveDialog;
class StrengthMeter;
class Worker;
struct LegacyWork;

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
    InputBox* mTextoCifrarDescifrar;  // shows a long text that arrives whole as the result box does
    QLabel* Label2;
    QGroupBox* GroupBox3;
    ResultView* mTextoResultado;  // shows a long text at the cost of copying it
    QPushButton* bCopiarTextoCifrado;
    QPushButton* bGuardarTextoResultado;
    QPushButton* bCerrar;
    QLabel* Label14;
    QPushButton* bGuardarTextoCD;
    QPushButton* bCopiarTextoCifrar;
    QPushButton* bCifrar;
    QPushButton* bDescrifrar;
    QLabel* Label3;
    StrengthMeter* medFuerzaClave;  // under the key field, while it holds a key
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
    // So has an operation on a long text of Velvarin's own format.
    void longOperationFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The legacy format takes a key's first 32 characters; age takes it whole.
    static constexpr int kLegacyKeyLength = 32;
    static constexpr int kAgeKeyLength = 32767;  // QLineEdit's own limit

    struct AgeWork;

    void BuildLayout();
    void DescribeForScreenReaders();
    void ConnectHandlers();
    frontend::Format ChosenFormat() const;
    void ShowKeyStrength();
    void GenerarContrasena();
    void RunOperation(frontend::Direction direction);
    void RunLegacyOperation(frontend::Direction direction, const HeldText& text);
    void RunLegacyWork(std::shared_ptr<LegacyWork> work);
    void ShowLegacyOutcome(LegacyWork& work, std::exception_ptr failure);
    void StartAgeOperation(frontend::Direction direction, const HeldText& text);
    void ShowAgeOutcome(frontend::Direction direction, std::string_view result, std::exception_ptr failure);
    void SetBusy(bool busy, const QString& task = QString());
    void StopWork();
    // The input box (an InputBox) or the result box (a ResultView); the
    // button shows how long a secret copy stays.
    template <class Box>
    void CopyBox(Box* box, QPushButton* button);

    Dialogs& dialogs_;
    std::unique_ptr<Prompter> prompter_;
    std::unique_ptr<BoxFiles> files_;
    // Runs age's operations, scrypt taking seconds, and operations on long
    // texts off the window's thread.
    Worker* worker_;
    std::pair<QString, QString> scryptBusyName_;  // the busy bar's name and description, while it tells another task
    // The bytes of the last text converted for an operation, wiped; their
    // storage is kept for the next.
    SecretBytes converted_;
};

}  // namespace velvarin::ui
