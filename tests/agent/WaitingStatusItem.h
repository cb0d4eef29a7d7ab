#pragma once

#include "MacOS/agent/statusitem/StatusItemView.h"

#include <QMenu>
#include <QSignalSpy>

// The agent's status item, made while the desktop has no tray yet.
struct WaitingStatusItem {
    QMenu commands;
    StatusItemView view{&commands};
    QSignalSpy waiting{&view, &StatusItemView::waitingForTray};
    QSignalSpy shown{&view, &StatusItemView::shownInTray};

    // Whether the item has found no tray and shows nothing.
    bool waitsForTray() { return (!waiting.isEmpty() || waiting.wait(30000)) && !view.isShown(); }
    // Whether the item has come into the tray.
    bool cameIntoTray() { return (!shown.isEmpty() || shown.wait(30000)) && view.isShown(); }
};
