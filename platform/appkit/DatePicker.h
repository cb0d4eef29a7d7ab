#pragma once

#include <QDateEdit>

namespace appkit {

// A date field in which a date is typed as it is written, separators and all: a section that
// is full moves on to the next one by itself, and the separator typed after it does not skip
// that one too. A click into a section selects it, so that what is typed next replaces it. It shows the locale's short date with the whole year, so any year can be typed.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The locale's short date format with four digits for the year.
    static QString shortFormatWithFullYear();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_movedOnByItself = false;
};

} // namespace appkit
