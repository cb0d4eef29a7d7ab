#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QAbstractButton>
#include <QImage>

// One face of the feeling values, as a button tagged with its value: the chosen face in colour,
// the others in grey and faint; a rounded background shows under the mouse, and under the
// chosen face while its row has the keyboard focus.
class FeelingValueButtonCell : public QAbstractButton, public LoggingAdditions {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag)
public:
    static constexpr int imageInset = 6;
    static constexpr qreal backgroundRadius = 10;

    // A tag out of the range -2 to 2 shows the normal face and is logged.
    explicit FeelingValueButtonCell(int tag, QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    const QImage& activeImage() const { return m_activeImage; }
    const QImage& inactiveImage() const { return m_inactiveImage; }
    // Whether the last drawing drew the background.
    bool drewBackground() const { return m_background; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool rowHasFocus() const;

    int m_tag;
    QImage m_inactiveImage;
    QImage m_activeImage;
    bool m_background = false;
};
