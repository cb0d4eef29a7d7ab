#include "ScreenCapturePopUpButton.h"

#include "ScreenChanges.h"

#include "Core/logging/LocalizationAdditions.h"

#include <QMenu>

ScreenCapturePopUpButton::ScreenCapturePopUpButton(QWidget* parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    const QString title = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Capture"));
    setText(title);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The first item is the button's own title; the displays follow it.
    m_menu->addAction(title)->setEnabled(false);
    setMenu(m_menu);
    connect(m_menu, &QMenu::triggered, this, &ScreenCapturePopUpButton::capture);
    updateMenu();
    m_screenObservations = ScreenChanges::observe(this, [this] { updateMenu(); });
    m_awaked = true;
}

ScreenCapturePopUpButton::~ScreenCapturePopUpButton()
{
    dispose();
}

void ScreenCapturePopUpButton::dispose()
{
    if (!m_awaked)
        return;
    m_awaked = false;
    for (const QMetaObject::Connection& observation : std::as_const(m_screenObservations))
        disconnect(observation);
    m_screenObservations.clear();
}

QString ScreenCapturePopUpButton::titleOfDisplay(const CaptureDisplay& display, const QRect& mainBounds)
{
    const QString key = CaptureDisplays::positionKey(display, mainBounds);
    if (key == CaptureDisplays::overlappingDisplayTitle)
        return key;
    return LocalizationAdditions::localizedStringForKey<ScreenCapturePopUpButton>(key);
}

QList<QAction*> ScreenCapturePopUpButton::displayItems() const
{
    return m_menu->actions().mid(1);
}

void ScreenCapturePopUpButton::updateMenu()
{
    for (QAction* item : displayItems()) {
        m_menu->removeAction(item);
        item->deleteLater();
    }
    const QList<CaptureDisplay> displays = CaptureDisplays::displays();
    QRect mainBounds;
    for (const CaptureDisplay& display : displays) {
        if (display.isMain)
            mainBounds = display.bounds;
    }
    m_rects.clear();
    for (qsizetype position = 0; position < displays.size(); ++position) {
        const CaptureDisplay& display = displays.at(position);
        m_rects.append(QRectF(display.bounds));
        QAction* item = m_menu->addAction(titleOfDisplay(display, mainBounds));
        item->setData(int(position));
    }
}

void ScreenCapturePopUpButton::capture(QAction* item)
{
    if (!m_delegate || !item || !item->data().isValid())
        return;
    const int tag = item->data().toInt();
    if (tag >= 0 && tag < m_rects.size())
        m_delegate->captureScreen(m_rects.at(tag));
}
