#include "SearchTextField.h"

#include <QAction>
#include <QFocusEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>

namespace {

QIcon magnifierIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color(100, 100, 100);
    painter.setPen(QPen(color, 3));
    painter.drawEllipse(QRectF(5, 5, 15, 15));
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(19, 19), QPointF(27, 27));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

SearchTextField::SearchTextField(QWidget* parent)
    : QLineEdit(parent)
    , m_recentSearchesMenu(new QMenu(this))
{
    setClearButtonEnabled(true);
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(typingPause);
    connect(&m_typingPause, &QTimer::timeout, this, &SearchTextField::searchRequested);
    // Only what the user does searches: text the program sets (emptying the field when the
    // sidebar selects something) does not.
    connect(this, &QLineEdit::textEdited, this, &SearchTextField::textEditedByUser);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        m_typingPause.stop();
        Q_EMIT searchRequested();
    });
    QAction* magnifier = addAction(magnifierIcon(), QLineEdit::LeadingPosition);
    connect(magnifier, &QAction::triggered, this, [this] {
        fillRecentSearchesMenu();
        if (!m_recentSearchesMenu->isEmpty())
            m_recentSearchesMenu->popup(mapToGlobal(QPoint(0, height())));
    });
}

void SearchTextField::textEditedByUser(const QString& text)
{
    // Emptying the field ends the search at once; typing waits for a pause.
    if (text.trimmed().isEmpty()) {
        m_typingPause.stop();
        Q_EMIT searchRequested();
        return;
    }
    m_typingPause.start();
}

void SearchTextField::setRecentSearches(const QStringList& searches)
{
    m_recentSearches = searches.mid(0, maximumRecentSearches);
}

QStringList SearchTextField::recentSearchesWith(const QStringList& searches, const QString& text)
{
    QStringList result = searches;
    result.removeAll(text);
    result.prepend(text);
    return result.mid(0, maximumRecentSearches);
}

void SearchTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const QString value = text().trimmed();
    if (!value.isEmpty())
        m_recentSearches = recentSearchesWith(m_recentSearches, value);
}

void SearchTextField::fillRecentSearchesMenu()
{
    m_recentSearchesMenu->clear();
    for (const QString& search : m_recentSearches) {
        connect(m_recentSearchesMenu->addAction(search), &QAction::triggered, this, [this, search] {
            setText(search);
            m_typingPause.stop();
            Q_EMIT searchRequested();
        });
    }
}
