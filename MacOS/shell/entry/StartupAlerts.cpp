#include "StartupAlerts.h"

#include "Core/logging/LoggingAdditions.h"

#include <QMessageBox>

void MessageBoxStartupAlerts::show(const QString& message, const QString& informativeText)
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    alert.setText(message);
    alert.setInformativeText(informativeText);
    alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // In the log too: nothing of the program runs before the alert is answered.
    ClassLogger(QStringLiteral("StartupAlerts")).log(QStringLiteral("alert: %@"), message);
    alert.exec();
}
