#include "ModalAlerts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

bool MessageBoxModalAlerts::runModal(const Alert& alert)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), alert.message);
    box.setInformativeText(alert.informativeText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* defaultButton = box.addButton(alert.defaultButton.isEmpty() ? QStringLiteral("OK") : alert.defaultButton, QMessageBox::AcceptRole);
    if (!alert.alternateButton.isEmpty())
        box.addButton(alert.alternateButton, QMessageBox::RejectRole);
    box.setDefaultButton(defaultButton);
    box.exec();
    return box.clickedButton() == defaultButton;
}
