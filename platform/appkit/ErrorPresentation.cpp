#include "ErrorPresentation.h"

#include "Sheet.h"
#include "Window.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace appkit {
namespace {

// An alert that lists the error's description, its suggestion and one button per option.
// Each button ends the alert with its option's index.
QMessageBox* makeAlert(const foundation::Error& error, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setIcon(QMessageBox::Warning);
    box->setText(error.localizedDescription());
    box->setInformativeText(error.localizedRecoverySuggestion());
    const QStringList options = presentedOptions(error);
    for (qsizetype i = 0; i < options.size(); ++i) {
        QAbstractButton* button = box->addButton(options.at(i), QMessageBox::ActionRole);
        button->setProperty("appkit_optionIndex", int(i));
        if (i == 0)
            box->setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    return box;
}

int pickedOption(const QMessageBox* box)
{
    const QAbstractButton* clicked = box->clickedButton();
    return clicked ? clicked->property("appkit_optionIndex").toInt() : -1;
}

bool hasRecoveryOptions(const foundation::Error& error)
{
    const RecoveryAttempterPointer attempter = recoveryAttempter(error);
    return attempter && !attempter->recoveryOptions().isEmpty();
}

} // namespace

RecoveryAttempter::~RecoveryAttempter() = default;

RecoveryAttempterPointer recoveryAttempter(const foundation::Error& error)
{
    return error.userInfo().value(RecoveryAttempterKey).value<RecoveryAttempterPointer>();
}

QStringList presentedOptions(const foundation::Error& error)
{
    if (const RecoveryAttempterPointer attempter = recoveryAttempter(error)) {
        const QStringList options = attempter->recoveryOptions();
        if (!options.isEmpty())
            return options;
    }
    return {QMessageBox::tr("OK")};
}

bool attemptRecovery(const foundation::Error& error, int optionIndex)
{
    if (!hasRecoveryOptions(error) || optionIndex < 0)
        return false;
    return recoveryAttempter(error)->attemptRecovery(error, optionIndex);
}

bool presentError(const foundation::Error& error, QWidget* parent)
{
    const std::unique_ptr<QMessageBox> box(makeAlert(error, parent));
    box->exec();
    return attemptRecovery(error, pickedOption(box.get()));
}

void presentErrorSheet(const foundation::Error& error, QWidget* window, std::function<void(bool)> didRecover)
{
    auto* sheet = new Window;
    QMessageBox* box = makeAlert(error, nullptr);
    box->setWindowFlags(Qt::Widget);
    sheet->setContentView(box);
    sheet->resize(box->sizeHint());
    sheet->setUserResizable(false);
    QObject::connect(box, &QMessageBox::buttonClicked, sheet, [sheet, box] { endSheet(sheet, pickedOption(box)); });
    beginSheet(sheet, window, [sheet = QPointer<Window>(sheet), error, didRecover = std::move(didRecover)](int option, SheetEnd) {
        const bool recovered = attemptRecovery(error, option);
        // Gone already when its document window took it along.
        if (sheet)
            sheet->deleteLater();
        if (didRecover)
            didRecover(recovered);
    });
}

} // namespace appkit
