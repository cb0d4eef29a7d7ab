#pragma once

#include <QImage>
#include <QWidget>

// The view of one element kind in the agent's status menu. While its kind waits for the user
// today it is highlighted: a red mark runs down its left edge and, mirrored, down its right.
class MenuBarView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted)
public:
    explicit MenuBarView(QWidget* parent = nullptr);

    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // The three pieces of the mark, by name: "MenuBarViewRedMarkTop.png",
    // "MenuBarViewRedMarkBottom.png" and "MenuBarViewRedMarkMiddle.png".
    static QImage redMarkImage(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawMarks(QPainter& painter) const;

    bool m_highlighted = false;
};
