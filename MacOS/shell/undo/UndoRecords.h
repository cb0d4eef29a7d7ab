#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

class MailElementItem;
class NewsElementItem;
class WebsitesElementItem;

// What an undo step keeps of the objects it changed: plain values, so that the step looks the
// objects up again when it runs instead of holding objects that may be gone by then.

// A visited page. A deletion keeps every value; a restoring keeps the address and the visit,
// which are enough to find the page again.
struct WebsiteRecord {
    QString url;
    QDateTime lastUsedDate;
    QString title;
    QByteArray content;
    // The address of the page's host record.
    QUrl domain;
    // The day the page was on, for a page without a visit date.
    QDateTime dayDate;

    // The day the page belongs on.
    QDateTime placeDate() const { return lastUsedDate.isValid() ? lastUsedDate : dayDate; }
};

// A mail the user deleted: where it was, who it named and its message.
struct MailRecord {
    QDateTime date;
    QString internalID;
    QStringList contacts;
    std::optional<QByteArray> data;
};

// A news article whose deleted mark was set or cleared.
struct NewsRecord {
    QString id;
    QDateTime date;
};

// The pages and articles to work on: the objects themselves when the user picked them, records
// when an undo step found them again.
using WebsiteEntry = std::variant<WebsitesElementItem*, WebsiteRecord>;
using NewsEntry = std::variant<NewsElementItem*, NewsRecord>;

template <class Entry, class Item>
QList<Entry> entriesOf(const QList<Item*>& items)
{
    return QList<Entry>(items.cbegin(), items.cend());
}
