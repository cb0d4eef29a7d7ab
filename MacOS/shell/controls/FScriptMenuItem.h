#pragma once

#include <QAction>

// A menu item kept for the main menu; its actions do nothing.
class FScriptMenuItem : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;

public Q_SLOTS:
    void showConsole() {}
    void openObjectBrowser() {}
};
