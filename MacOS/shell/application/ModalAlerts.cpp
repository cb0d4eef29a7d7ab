#include "ModalAlerts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

MessageBoxModalAlerts::~MessageBoxModalAlerts()
{
    for (const QPointer<QMessageBox>& box : std::as_const(m_open))
        delete box.data();
}

void MessageBoxModalAlerts::show(const Alert& alert, QObject* context, Answer answered)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), alert.message);
    box->setInformativeText(alert.informativeText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* defaultButton = box->addButton(alert.defaultButton.isEmpty() ? QStringLiteral("OK") : alert.defaultButton, QMessageBox::AcceptRole);
    if (!alert.alternateButton.isEmpty())
        box->addButton(alert.alternateButton, QMessageBox::RejectRole);
    box->setDefaultButton(defaultButton);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, defaultButton, context = QPointer<QObject>(context), answered = std::move(answered)] {
        const bool accepted = box->clickedButton() == defaultButton;
        // Out of the box's own call-back: the answer may end the program or show the next alert.
        if (answered && context)
            QTimer::singleShot(0, context.data(), [answered, accepted] { answered(accepted); });
    });
    m_open.removeAll(nullptr);
    m_open.append(box);
    box->show();
}
