#pragma once

#include "platform/appkit/Sheet.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/Window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace preferencetest {

// The controller of the sheet shown on the window, when it is of that class.
template <class Controller>
Controller* attachedSheetController(QWidget* window)
{
    QWidget* sheet = appkit::attachedSheet(window);
    if (!sheet)
        return nullptr;
    for (QWidget* view : sheet->findChildren<QWidget*>()) {
        if (auto* controller = qobject_cast<Controller*>(appkit::ViewController::controllerOwning(view)))
            return controller;
    }
    return nullptr;
}

// What the user's choice of a pop-up item does.
inline void choose(QComboBox* popUp, int index)
{
    popUp->setCurrentIndex(index);
    Q_EMIT popUp->activated(index);
}

inline void type(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

} // namespace preferencetest
