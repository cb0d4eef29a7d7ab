#pragma once

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>

// One button of a ButtonBarView: an image, a tool tip, an action run for a target, and
// optionally a menu that pops up when it is pressed.
class ButtonBarItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit ButtonBarItem(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

    // The action runs while its target lives; without a target it always runs.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    QObject* target() const { return m_target; }
    void setTarget(QObject* target);
    // Runs the action; false when there is none or its target is gone.
    bool performAction() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The button's rectangle in its bar, set by the bar's layout.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(const QSizeF& size) { m_imageSize = size; }

    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }

Q_SIGNALS:
    void enabledChanged(bool enabled);

private:
    QString m_title;
    QString m_toolTip;
    QImage m_image;
    std::function<void()> m_action;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    bool m_enabled = true;
    QRectF m_frame;
    QSizeF m_imageSize;
    QPointer<QMenu> m_menu;
};
