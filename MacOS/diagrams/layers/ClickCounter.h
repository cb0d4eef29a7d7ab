#pragma once

#include <QtGlobal>

class QMouseEvent;

// Tells double clicks from single ones for a layer, which the router hands releases without a
// click count: a release that follows the previous one within the desktop's double-click
// interval counts one more.
class ClickCounter {
public:
    // The clicks counted with this release.
    int release(const QMouseEvent* event);

private:
    quint64 m_lastRelease = 0;
    bool m_hasLast = false;
    int m_count = 0;
};
