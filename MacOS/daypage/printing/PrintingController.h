#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "platform/foundation/Disposable.h"

#include <QAction>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class Printable;

// Keeps the main window's print command in step with what the window shows: enabled while the
// content can print, and printing goes to that content. Content that cannot print now, or
// refuses, makes the system beep.
class PrintingController : public QObject, public ContentPrinting, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
    Q_PROPERTY(bool isPrintingAllowed READ isPrintingAllowed NOTIFY isPrintingAllowedChanged)
public:
    Q_INVOKABLE PrintingController();
    ~PrintingController() override;

    void setPrintItem(QAction* item) override;
    void setCurrentController(appkit::ViewController* controller) override;
    appkit::ViewController* currentController() const { return m_controller; }
    bool isPrintingAllowed() const override { return m_printingAllowed; }
    void print() override;

    void dispose() override;

Q_SIGNALS:
    void isPrintingAllowedChanged(bool allowed);

private:
    void setPrintingAllowed(bool allowed);
    void validatePrintItem();

    QPointer<appkit::ViewController> m_controller;
    Printable* m_printable = nullptr;
    bool m_printingAllowed = false;
    bool m_disposed = false;
    QPointer<QAction> m_printToolbarItem;
    QMetaObject::Connection m_printableObservation;
};
