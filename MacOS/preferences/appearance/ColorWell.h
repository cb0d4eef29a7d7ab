#pragma once

#include <QColorDialog>
#include <QColor>
#include <QPointer>
#include <QPushButton>


// A button that shows a colour and lets the user choose another in the colour dialog; every
// colour the user settles on is announced.
class ColorWell : public QPushButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    QColor color() const { return m_color; }
    // Shows the colour; announces nothing.
    void setColor(const QColor& color);
    // Takes the colour as the user's choice.
    void chooseColor(const QColor& color);

    QColorDialog* colorDialog() const { return m_dialog; }

Q_SIGNALS:
    void colorChosen(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openDialog();

    QColor m_color;
    QPointer<QColorDialog> m_dialog;
};
