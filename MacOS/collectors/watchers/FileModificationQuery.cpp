#include "FileModificationQuery.h"

#include "Core/dates/DateAdditions.h"

FileModificationQuery::FileModificationQuery(QString path, DiaryClock clock, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_clock(std::move(clock))
    , m_fileModificationWatch(m_path)
    , m_backgroundThread(RunLoopThread::threadWithRunLoop())
{
    m_delivery.open();
}

FileModificationQuery::~FileModificationQuery()
{
    dispose();
}

void FileModificationQuery::startFromDate(const QDateTime& date)
{
    if (isStarted()) {
        error(QStringLiteral("started query twice"));
        stop();
    }
    if (!m_delegate)
        error(QStringLiteral("missing delegate"));
    if (!date.isValid()) {
        error(QStringLiteral("from date is not set"));
        return;
    }
    const QDateTime now = m_clock.now();
    // The clock was set back since the position was kept.
    m_fromDate = date > now ? now : date;
    m_fileModificationWatch.start();
    m_watchObservation = connect(&m_fileModificationWatch, &FileModificationWatch::modificationDateChanged, this, [this] {
        if (!m_fetchingOrWaitingForResume)
            performFetchIfRequired();
    });
    performFetchIfRequired();
}

void FileModificationQuery::performFetchIfRequired()
{
    if (m_fetchingOrWaitingForResume) {
        info(QStringLiteral("a fetch runs or waits for resume"));
        return;
    }
    if (!m_fromDate.isValid()) {
        error(QStringLiteral("from date is not set"));
        return;
    }
    const QDateTime modified = m_fileModificationWatch.modificationDate();
    if (!modified.isValid() || DateAdditions::diaryDate(modified) < m_fromDate)
        return;
    m_fetchingOrWaitingForResume = true;
    const QDateTime start = m_fromDate;
    if (m_backgroundThread)
        m_backgroundThread->perform([this, start] { fetchFromDate(start); });
}

void FileModificationQuery::fetchFromDate(const QDateTime& start)
{
    Result result;
    result.start = start;
    const QDateTime dayLater = DateAdditions::dateByAddingYears(start, 0, 0, 1);
    const QDateTime now = m_clock.now();
    result.end = now < dayLater ? now : dayLater;
    try {
        QDateTime end = result.end;
        if (std::optional<QVariantList> items = fetchItemsInWindow(start, end, &result.error))
            result.items = std::move(*items);
        if (end > start && end < result.end)
            result.end = end;
    } catch (const std::exception&) {
        error(QStringLiteral("exception fetching items from date %@ to date %@"), start, result.end);
        result.error = foundation::Error();
    }
    m_delivery.deliver([this, result] { fetchFinished(result); });
}

void FileModificationQuery::fetchFinished(const Result& result)
{
    if (!isStarted() || result.start != m_fromDate) {
        error(QStringLiteral("outdated fetch results from date: %@"), result.start);
        return;
    }
    m_fromDate = result.end;
    if (!result.error.isNull()) {
        m_fetchingOrWaitingForResume = false;
        if (m_delegate)
            m_delegate->queryEncounteredError(*this, result.error);
        return;
    }
    m_waitingForResume = true;
    if (m_delegate)
        m_delegate->queryFoundItems(*this, result.items, result.end);
}

void FileModificationQuery::resume()
{
    if (!m_waitingForResume) {
        error(QStringLiteral("not waiting for resume"));
        return;
    }
    m_waitingForResume = false;
    m_fetchingOrWaitingForResume = false;
    performFetchIfRequired();
}

void FileModificationQuery::stop()
{
    if (!isStarted())
        return;
    disconnect(m_watchObservation);
    m_fileModificationWatch.stop();
    m_fromDate = QDateTime();
    // A fetch still on its way is dropped as outdated when it arrives.
    m_fetchingOrWaitingForResume = false;
    m_waitingForResume = false;
}

void FileModificationQuery::dispose()
{
    stop();
    m_fileModificationWatch.dispose();
    m_delivery.close();
    if (m_backgroundThread) {
        m_backgroundThread->stopLoop();
        m_backgroundThread.reset();
    }
}

std::optional<QVariantList> FileModificationQuery::fetchItemsInWindow(const QDateTime& from, QDateTime& to, foundation::Error* error)
{
    return fetchItemsFromDate(from, to, error);
}

std::optional<QVariantList> FileModificationQuery::fetchItemsFromDate(const QDateTime& from, const QDateTime& to, foundation::Error*)
{
    error(QStringLiteral("fetchItemsFromDate:%@ toDate:%@ error:<> not implemented"), from, to);
    return std::nullopt;
}
