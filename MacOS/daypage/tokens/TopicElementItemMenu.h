#pragma once

#include <QMenu>
#include <QPointer>

class TopicElementItem;

// The menu of a topic token: marks the day's topic positive, neutral or negative (the mark
// colours the token) and renames the topic across the diary.
class TopicElementItemMenu : public QMenu {
    Q_OBJECT
public:
    TopicElementItemMenu(TopicElementItem* item, QWidget* view);

    void markAsPositive();
    void markAsNeutral();
    void markAsNegative();
    void rename();

private:
    void mark(qint64 type);

    TopicElementItem* m_item;
    // Its window carries the rename sheet.
    QPointer<QWidget> m_view;
};
