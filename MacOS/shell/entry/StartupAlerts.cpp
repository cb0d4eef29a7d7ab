#include "StartupAlerts.h"

#include <QMessageBox>

void MessageBoxStartupAlerts::show(const QString& message, const QString& informativeText)
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    alert.setText(message);
    alert.setInformativeText(informativeText);
    alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert.exec();
}
