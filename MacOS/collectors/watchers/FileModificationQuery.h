#pragma once

#include "FileModificationWatch.h"

#include "MacOS/collectors/query/Query.h"

#include "Core/dates/DiaryClock.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/threads/DeliveryChannel.h"
#include "Core/threads/RunLoopThread.h"
#include "platform/foundation/Disposable.h"
#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include <memory>
#include <optional>

// A query over one file that something else keeps writing (a browser's history): whenever the
// file has been modified since the position, the subclass is asked, on the query's own thread,
// for the items of one day from the position on, and the delegate gets them with the day's end
// as the new position. A backlog is read one day after the other, each after the delegate's
// resume(). A subclass may hand a day out in parts, each its own window. Positions are diary
// dates. State lives on the thread that made the query.
class FileModificationQuery : public QObject, public LoggingAdditions, public Query, public foundation::Disposable {
    Q_OBJECT
public:
    explicit FileModificationQuery(QString path, DiaryClock clock = {}, QObject* parent = nullptr);
    // A subclass disposes in its own destructor, so that no fetch runs on a half-destroyed query.
    ~FileModificationQuery() override;

    const QString& path() const { return m_path; }
    FileModificationWatch& watch() { return m_fileModificationWatch; }
    const DiaryClock& clock() const { return m_clock; }
    bool isStarted() const { return m_fromDate.isValid(); }
    QDateTime position() const { return m_fromDate; }
    // A fetch runs, or its result waits for resume().
    bool isFetchingOrWaitingForResume() const { return m_fetchingOrWaitingForResume; }

    void setDelegate(QueryDelegate* delegate) override { m_delegate = delegate; }
    QueryDelegate* delegate() const override { return m_delegate; }
    void startFromDate(const QDateTime& date) override;
    void resume() override;
    void stop() override;
    // Ends the query's thread; the query cannot be started again.
    void dispose() override;

protected:
    // The items of the window from..to (diary dates); nothing, with the error, when the file
    // cannot be read. Runs on the query's thread.
    virtual std::optional<QVariantList> fetchItemsFromDate(const QDateTime& from, const QDateTime& to, foundation::Error* error);
    // The same for a subclass that hands a window out in parts: it may move `to` back to where
    // it stopped (after `from`), and the next window begins there. Runs on the query's thread.
    virtual std::optional<QVariantList> fetchItemsInWindow(const QDateTime& from, QDateTime& to, foundation::Error* error);

private:
    struct Result {
        QDateTime start;
        QDateTime end;
        QVariantList items;
        foundation::Error error;
    };

    void performFetchIfRequired();
    void fetchFromDate(const QDateTime& start);
    void fetchFinished(const Result& result);

    QueryDelegate* m_delegate = nullptr;
    QString m_path;
    DiaryClock m_clock;
    QDateTime m_fromDate;
    FileModificationWatch m_fileModificationWatch;
    QMetaObject::Connection m_watchObservation;
    bool m_fetchingOrWaitingForResume = false;
    bool m_waitingForResume = false;

    // Where the thread's results go.
    DeliveryChannel m_delivery;
    std::shared_ptr<RunLoopThread> m_backgroundThread;
};
