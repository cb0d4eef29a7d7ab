#include "DatePicker.h"

#include <QKeyEvent>
#include <QLocale>

#include <utility>

namespace appkit {

DatePicker::DatePicker(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(shortFormatWithFullYear());
    setCalendarPopup(true);
}

QString DatePicker::shortFormatWithFullYear()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool separator = typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isLetterOrNumber();
    if (separator && std::exchange(m_movedOnByItself, false)) {
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOnByItself = typed.size() == 1 && typed.at(0).isLetterOrNumber() && currentSection() != before;
}

} // namespace appkit
