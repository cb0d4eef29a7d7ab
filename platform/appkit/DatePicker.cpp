#include "DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

#include <utility>

namespace appkit {

DatePicker::DatePicker(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(shortFormatWithFullYear());
    setCalendarPopup(true);
    // The field's own editor gets the clicks.
    lineEdit()->installEventFilter(this);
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

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    // A click leaves a bare cursor in a section, where a typed digit would be refused as too many
    // for it; a dragged selection stays as it is.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && !lineEdit()->hasSelectedText()) {
        const bool handled = QDateEdit::eventFilter(watched, event);
        setSelectedSection(currentSection());
        m_movedOnByItself = false;
        return handled;
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace appkit
