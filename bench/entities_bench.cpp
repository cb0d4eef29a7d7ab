// Speed of the diary's entities as the collectors and the day page use them: ten years of days
// filled day by day, each day one saved transaction, then days opened as a page opens them.
#include "BenchDiaryCopy.h"
#include "BenchEnvironment.h"
#include "SharedBenchDiary.h"
#include "SqliteFloor.h"

#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/model/Element.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/TextElement.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDateTime firstDay = benchdiary::SharedBenchDiary::firstDay();
const int daysOfTenYears = benchdiary::SharedBenchDiary::dayCount();

// Item counts of day d: about 3,650 mails, 11,000 web pages, 1,800 chats, 3,650 events and
// 5,500 news articles in ten years, unevenly spread.
int mailsOn(int d) { return d % 3; }
int pagesOn(int d) { return d % 7; }
int chatsOn(int d) { return d % 2; }
int eventsOn(int d) { return d % 5 == 0 ? 3 : d % 5 == 1 ? 2 : 0; }
int newsOn(int d) { return d % 4; }

const QByteArray& message()
{
    static const QByteArray text = [] {
        QByteArray m = "From: someone@example.org\nTo: me@example.org\nSubject: a message\n\n";
        while (m.size() < 4096)
            m += "A line of the message body that fills a few kilobytes.\n";
        return m;
    }();
    return text;
}

template <class Item>
Item* findItem(store::Context& context, const char* format, store::ManagedObject* element, const QString& identifier)
{
    return ContextAdditions::fetchObjectOf<Item>(context, store::Predicate::withFormat(QString::fromLatin1(format), element, identifier));
}

// One collector transaction per kind and day, as the collectors write them: each item is
// looked up by its identifier before it is made.
class DiaryFiller {
public:
    explicit DiaryFiller(Diary* diary) : m_diary(diary), m_context(*diary->managedObjectContext()) {}

    qint64 fillDay(int d)
    {
        const QDateTime date = firstDay.addDays(d);
        Day* day = m_diary->dayWithDate(date.addSecs(9 * 3600));
        qint64 items = 0;
        QTextDocument entry;
        entry.setHtml(QStringLiteral("<p><b>Day %1.</b> Went for a walk, then <i>read</i> for an hour.</p><p>Second paragraph.</p>").arg(d));
        day->textElement()->setText(entry);
        for (int m = 0; m < mailsOn(d); ++m, ++items) {
            MailElement* mails = day->mailElement();
            const QString id = QStringLiteral("<%1.%2@example.org>").arg(d).arg(m);
            if (findItem<MailElementItem>(m_context, "element=%@ AND internalID=%@", mails, id))
                continue;
            MailElementItem* mail = MailElementItem::insertWithInternalID(&m_context, id);
            mail->setFrom(QStringLiteral("sender%1@example.org").arg(m));
            mail->setSubject(QStringLiteral("Subject %1 of day %2").arg(m).arg(d));
            mail->setDate(date.addSecs(8 * 3600 + m * 600));
            mail->setElement(mails);
            MailFile* file = MailFile::insert(&m_context);
            file->setDiary(m_diary);
            file->setItem(mail);
            file->copyData(message());
        }
        for (int p = 0; p < pagesOn(d); ++p, ++items) {
            WebsitesElement* pages = day->websitesElement();
            const QString host = QStringLiteral("site%1.example.org").arg(p);
            const QString url = QStringLiteral("https://%1/%2").arg(host).arg(d);
            if (findItem<WebsitesElementItem>(m_context, "element=%@ AND url=%@", pages, url))
                continue;
            auto* page = WebsitesElementItem::insert(&m_context);
            page->setUrl(url);
            page->setTitle(QStringLiteral("Page %1 of day %2").arg(p).arg(d));
            page->setLastUsedDate(date.addSecs(10 * 3600 + p * 60));
            page->setDomain(domain(host));
            page->setElement(pages);
        }
        for (int c = 0; c < chatsOn(d); ++c, ++items) {
            ChatElement* chats = day->chatElement();
            const QString id = QStringLiteral("chat-%1-%2").arg(d).arg(c);
            if (findItem<ChatElementItem>(m_context, "element=%@ AND ID=%@", chats, id))
                continue;
            auto* chat = ChatElementItem::insert(&m_context);
            chat->setID(id);
            chat->setPartner(QStringLiteral("Partner %1").arg(d % 17));
            chat->setStartedDate(date.addSecs(20 * 3600));
            chat->setUpdatedDate(date.addSecs(20 * 3600 + 900));
            chat->setElement(chats);
        }
        for (int e = 0; e < eventsOn(d); ++e, ++items) {
            CalendarElement* calendar = day->calendarElement();
            const QString id = QStringLiteral("event-%1-%2").arg(d).arg(e);
            if (findItem<CalendarElementEvent>(m_context, "element=%@ AND id=%@", calendar, id))
                continue;
            auto* event = CalendarElementEvent::insert(&m_context);
            event->setId(id);
            event->setTitle(QStringLiteral("Meeting %1").arg(e));
            event->setBeginDate(date.addSecs(11 * 3600));
            event->setEndDate(date.addSecs(12 * 3600));
            event->setElement(calendar);
        }
        for (int n = 0; n < newsOn(d); ++n, ++items) {
            NewsElement* news = day->newsElement();
            const QString id = QStringLiteral("news-%1-%2").arg(d).arg(n);
            if (findItem<NewsElementItem>(m_context, "element=%@ AND internalId=%@", news, id))
                continue;
            auto* article = NewsElementItem::insert(&m_context);
            article->setInternalId(id);
            article->setTitle(QStringLiteral("Headline %1").arg(n));
            article->setUrl(QStringLiteral("https://news.example.org/%1/%2").arg(d).arg(n));
            article->setDate(date);
            article->setElement(news);
        }
        if (!ContextAdditions::save(m_context))
            qFatal("cannot save the benchmark store");
        return items;
    }

private:
    WebsitesDomain* domain(const QString& host)
    {
        if (auto* found = ContextAdditions::fetchObjectOf<WebsitesDomain>(
                m_context, store::Predicate::withFormat(QStringLiteral("diary=%@ AND name=%@"), m_diary, host)))
            return found;
        auto* made = WebsitesDomain::insert(&m_context);
        made->setName(host);
        made->setDiary(m_diary);
        return made;
    }

    Diary* m_diary;
    store::Context& m_context;
};

struct BenchStore {
    QTemporaryDir folder;
    QString directory = folder.filePath(QStringLiteral("Database.noindex"));
    std::unique_ptr<CoreDatabase> database;
    Diary* diary = nullptr;

    void open()
    {
        database = std::make_unique<CoreDatabase>(DatabaseModelInfo::diary(), directory);
        if (!database->open())
            qFatal("cannot open the benchmark store");
        diary = DiarySelector::selectDiaryInContext(database->context());
        diary->setDataPath(database->dataPathForObject(diary));
    }
};

BenchStore& filledStore()
{
    static BenchStore store;
    return store;
}

BenchEnvironment* environment = nullptr;

// The shared ten-year diary, copied for this run when first asked for.
benchdiary::BenchDiaryCopy& sharedDiary()
{
    static benchdiary::BenchDiaryCopy copy(environment->homePath() + QStringLiteral("/Shared.noindex"));
    return copy;
}

// Fills ten years, one saved day at a time; the figure of interest is the time per day.
void BM_FillTenYearsDayByDay(benchmark::State& state)
{
    for (auto _ : state) {
        BenchStore& store = filledStore();
        store.open();
        DiaryFiller filler(store.diary);
        qint64 items = 0;
        for (int d = 0; d < daysOfTenYears; ++d)
            items += filler.fillDay(d);
        state.counters["days"] = daysOfTenYears;
        state.counters["items"] = double(items);
        state.counters["per_day"] = benchmark::Counter(daysOfTenYears, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["per_item"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(BM_FillTenYearsDayByDay)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A page shows a day of the shared ten-year diary: it finds the day, completes its elements,
// learns their emptiness and lets the day go again.
void BM_ShowDay(benchmark::State& state)
{
    benchdiary::BenchDiaryCopy& diary = sharedDiary();
    int d = 0;
    for (auto _ : state) {
        Day* day = diary.diary()->dayWithDate(firstDay.addDays(d));
        day->incrementUseCount();
        bool empty = true;
        for (Element* element : day->elements())
            empty = element->isEmpty() && empty;
        benchmark::DoNotOptimize(empty);
        day->decrementUseCount();
        d = (d + 97) % daysOfTenYears;
    }
}
BENCHMARK(BM_ShowDay)->Unit(benchmark::kMicrosecond);

// The rows the page reads: the day, its elements and the items of each.
void BM_ShowDay_Floor(benchmark::State& state)
{
    benchdiary::SqliteFloor floor(sharedDiary().storeFile());
    int d = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.readDayRowsWithItems(firstDay.addDays(d).toMSecsSinceEpoch()));
        d = (d + 97) % daysOfTenYears;
    }
}
BENCHMARK(BM_ShowDay_Floor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchEnvironment benchEnvironment;
    environment = &benchEnvironment;
    // Text entries are rich text, which needs the fonts of a GUI application.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
