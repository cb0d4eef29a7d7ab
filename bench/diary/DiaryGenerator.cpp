#include "DiaryGenerator.h"

#include "DiaryPools.h"

#include "Core/model/Application.h"
#include "Core/model/ApplicationsUsageElement.h"
#include "Core/model/ApplicationsUsageElementItem.h"
#include "Core/model/CalendarElement.h"
#include "Core/model/CalendarElementEvent.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/ChatElement.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/ComputerUsageElement.h"
#include "Core/model/ComputerUsageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/DiarySelector.h"
#include "Core/model/FeelingElement.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/NewsElement.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/model/TextElement.h"
#include "Core/model/TopicElement.h"
#include "Core/model/WeatherElement.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "MacOS/collectors/images/CameraImageHelper.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Range.h"
#include "platform/sources/MailMessageFile.h"

#include <QHash>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <numbers>

namespace benchdiary {
namespace {

// The store lets go of the objects it has saved every month, as a long-running program's
// context would not grow without end either.
constexpr int daysPerContext = 31;

const QList<qint64> weatherTypes {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 31, 32};

[[noreturn]] void fail(const QString& what)
{
    throw foundation::Exception(QStringLiteral("DiaryGeneratorFailure"), what);
}

QString rfc2822Date(const QDateTime& date)
{
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QStringLiteral(" +0000");
}

// One day being written, with the pools and the random numbers of that day.
class DayWriter {
public:
    DayWriter(Diary* diary, Day* day, DiaryRandom& random, DiaryCounts& counts, QHash<QString, WebsitesDomain*>& domains)
        : m_diary(diary)
        , m_day(day)
        , m_context(*diary->managedObjectContext())
        , m_random(random)
        , m_counts(counts)
        , m_domains(domains)
        , m_pools(DiaryPools::shared())
        , m_date(day->date())
    {
    }

    void write()
    {
        writeText();
        writeMails();
        writePages();
        writeNews();
        writeEvents();
        writeChats();
        writeSongs();
        writeApplicationUsage();
        writeComputerUsage();
        writeWeatherAndFeeling();
        writeRecords();
        writePictures();
        countItems(TopicElement::staticEntityClass(), "topic items");
        countItems(PlaceElement::staticEntityClass(), "place items");
        countItems(PersonsElement::staticEntityClass(), "person items");
        ++m_counts[QStringLiteral("days")];
    }

private:
    QDateTime at(int minuteOfDay) const { return m_date.addSecs(qint64(minuteOfDay) * 60); }
    QDateTime randomTime(int fromHour, int toHour) { return at(m_random.between(fromHour * 60, toHour * 60 - 1)); }
    void count(const char* kind, qint64 amount = 1) { m_counts[QString::fromLatin1(kind)] += amount; }

    void writeText()
    {
        QTextDocument entry;
        QTextCursor cursor(&entry);
        QTextCharFormat plain;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        const int paragraphs = m_random.between(2, 5);
        for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
            if (paragraph > 0)
                cursor.insertBlock();
            if (m_random.chance(0.3))
                cursor.insertText(m_pools.sentence(m_random, 2, 5) + QStringLiteral(". "), m_random.chance(0.5) ? bold : italic);
            cursor.insertText(m_pools.paragraph(m_random), plain);
        }
        m_day->textElement()->setText(entry);
        count("text entries");
    }

    PersonsElementItem* personItem(const QString& person)
    {
        auto* item = static_cast<PersonsElementItem*>(m_day->personsElement()->addRecordNamed(person));
        if (!item)
            fail(QStringLiteral("cannot add a person"));
        return item;
    }

    void writeMails()
    {
        const int mails = m_random.between(5, 15);
        MailElement* element = m_day->mailElement();
        for (int index = 0; index < mails; ++index) {
            const QString& sender = m_random.pick(m_pools.persons);
            const QDateTime date = randomTime(6, 24);
            const QString messageId = QStringLiteral("<%1.%2.%3@mail.example>").arg(m_date.toString(QStringLiteral("yyyyMMdd"))).arg(index).arg(m_random.between(0, 1 << 30));
            const QString subject = m_pools.sentence(m_random, 2, 8);
            QStringList body;
            const int paragraphs = m_random.between(1, 4);
            for (int paragraph = 0; paragraph < paragraphs; ++paragraph)
                body.append(m_pools.paragraph(m_random));
            const QByteArray message = (QStringLiteral("From: %1\nTo: %2\nSubject: %3\nDate: %4\nMessage-ID: %5\nMIME-Version: 1.0\n"
                                                       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n%6\n")
                                           .arg(DiaryPools::addressOf(sender), DiaryPools::ownAddress, subject, rfc2822Date(date), messageId,
                                               body.join(QStringLiteral("\n\n"))))
                                           .toUtf8();

            MailElementItem* item = MailElementItem::insertWithInternalID(&m_context, messageId);
            item->setSubject(subject);
            item->setDate(date);
            item->setFrom(DiaryPools::addressOf(sender));
            item->setTo(DiaryPools::ownAddress);
            item->setElement(element);
            MailFile* file = MailFile::insert(&m_context);
            file->setDiary(m_diary);
            if (!file->copyData(sources::MailMessageFile::frame(message, sources::MailMessageFile::Read)))
                fail(QStringLiteral("cannot write a message file"));
            file->setItem(item);
            item->addPersonsObject(personItem(sender));
            count("mails");
            count("mail bytes", message.size());
        }
    }

    WebsitesDomain* domain(const QString& host)
    {
        if (WebsitesDomain* known = m_domains.value(host))
            return known;
        auto* made = WebsitesDomain::insert(&m_context);
        made->setName(host);
        made->setDiary(m_diary);
        m_domains.insert(host, made);
        count("web domains");
        return made;
    }

    void writePages()
    {
        const int pages = m_random.between(20, 60);
        WebsitesElement* element = m_day->websitesElement();
        for (int index = 0; index < pages; ++index) {
            // A few sites are visited far more often than the rest.
            const int site = m_random.chance(0.6) ? m_random.between(0, 19) : m_random.between(0, int(m_pools.domains.size()) - 1);
            const QString& host = m_pools.domains.at(site);
            auto* page = WebsitesElementItem::insert(&m_context);
            page->setUrl(QStringLiteral("https://%1/%2/%3").arg(host, m_pools.word(m_random)).arg(m_random.between(1, 99999)));
            page->setTitle(m_pools.sentence(m_random, 2, 9));
            page->setLastUsedDate(randomTime(7, 24));
            page->setDomain(domain(host));
            page->setElement(element);
            count("pages");
        }
    }

    void writeNews()
    {
        const int articles = m_random.between(0, 8);
        if (articles == 0)
            return;
        NewsElement* element = m_day->newsElement();
        for (int index = 0; index < articles; ++index) {
            const QString& feed = m_random.pick(m_pools.feeds);
            auto* article = NewsElementItem::insert(&m_context);
            article->setInternalId(QStringLiteral("%1-%2-%3").arg(feed, m_date.toString(QStringLiteral("yyyyMMdd"))).arg(index));
            article->setTitle(m_pools.sentence(m_random, 4, 11));
            article->setUrl(QStringLiteral("https://%1/articles/%2").arg(feed).arg(m_random.between(1, 999999)));
            article->setDate(randomTime(5, 22));
            article->setElement(element);
            count("news");
        }
    }

    void writeEvents()
    {
        const int events = m_random.between(0, 4);
        if (events == 0)
            return;
        CalendarElement* element = m_day->calendarElement();
        for (int index = 0; index < events; ++index) {
            const QDateTime begin = at(m_random.between(7, 20) * 60 + 30 * m_random.between(0, 1));
            auto* event = CalendarElementEvent::insert(&m_context);
            event->setId(QStringLiteral("%1-%2@calendar.example").arg(m_date.toString(QStringLiteral("yyyyMMdd"))).arg(index));
            event->setTitle(m_pools.sentence(m_random, 1, 5));
            event->setCalendar(m_random.pick(m_pools.calendars));
            event->setBeginDate(begin);
            event->setEndDate(begin.addSecs(60 * 30 * m_random.between(1, 6)));
            event->setChangeDate(begin.addDays(-m_random.between(1, 30)));
            event->setElement(element);
            count("calendar events");
        }
    }

    void writeChats()
    {
        const int chats = m_random.between(0, 5);
        if (chats == 0)
            return;
        ChatElement* element = m_day->chatElement();
        for (int index = 0; index < chats; ++index) {
            const QString& partner = m_random.pick(m_pools.persons);
            const QDateTime started = randomTime(8, 23);
            auto* chat = ChatElementItem::insert(&m_context);
            chat->setID(QStringLiteral("chat-%1-%2").arg(m_date.toString(QStringLiteral("yyyyMMdd"))).arg(index));
            chat->setPartner(partner);
            chat->setPartnerID(QString(partner).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) + QStringLiteral("@chat.example"));
            chat->setStartedDate(started);
            chat->setUpdatedDate(started.addSecs(60 * m_random.between(1, 90)));
            chat->setElement(element);
            chat->addPersonsObject(personItem(partner));
            count("chats");
        }
    }

    void writeSongs()
    {
        const int songs = m_random.between(5, 30);
        MusicElement* element = m_day->musicElement();
        for (int index = 0; index < songs; ++index) {
            const DiaryPools::Song& song = m_random.pick(m_pools.songs);
            auto* item = MusicElementItem::insert(&m_context);
            item->setSongID(song.songID);
            item->setSong(song.title);
            item->setInterpret(song.artist);
            item->setAlbum(song.album);
            item->setDuration(qint64(song.seconds));
            item->setElement(element);
            count("songs");
        }
    }

    void writeApplicationUsage()
    {
        const int applications = m_random.between(5, 15);
        ApplicationsUsageElement* element = m_day->applicationsUsageElement();
        for (int index = 0; index < applications; ++index) {
            const DiaryPools::Application& application = m_random.pick(m_pools.applications);
            ApplicationsUsageElementItem* item =
                element->itemForApplication(Application::applicationWithBundleID(m_diary, application.bundleID, application.name));
            const qint64 launched = m_random.between(60, 10 * 3600);
            item->setLaunchedDuration(item->launchedDuration().value_or(0) + launched);
            item->setActiveDuration(item->activeDuration().value_or(0) + launched * m_random.between(5, 90) / 100);
        }
        count("application usage items", element->items().size());
    }

    void writeComputerUsage()
    {
        const int sessions = m_random.between(1, 4);
        ComputerUsageElement* element = m_day->computerUsageElement();
        int minute = m_random.between(6 * 60, 9 * 60);
        for (int index = 0; index < sessions && minute < 23 * 60; ++index) {
            const int length = m_random.between(20, 240);
            auto* item = ComputerUsageElementItem::insert(&m_context);
            item->setBeginDate(at(minute));
            item->setEndDate(at(std::min(minute + length, 24 * 60 - 1)));
            item->setElement(element);
            minute += length + m_random.between(15, 180);
            count("computer usage items");
        }
    }

    void writeWeatherAndFeeling()
    {
        // Warm in summer, cold in winter.
        const double season = std::cos((m_date.date().dayOfYear() - 200) * 2.0 * std::numbers::pi / 365.0);
        const qint64 low = qint64(std::lround(6.0 + 10.0 * season)) + m_random.between(-4, 3);
        WeatherElement* weather = m_day->weatherElement();
        weather->setType(m_random.pick(weatherTypes));
        weather->setMinTemp(low);
        weather->setMaxTemp(low + m_random.between(3, 12));
        weather->setTimeStamp(at(7 * 60));
        count("weather");
        if (m_random.chance(0.85)) {
            m_day->feelingElement()->setValue(qint64(m_random.between(int(FeelingElement::minimumValue), int(FeelingElement::maximumValue))));
            count("feelings");
        }
    }

    void writeRecords()
    {
        const auto add = [this](const store::EntityClass& kind, const QStringList& pool, int most) {
            const int records = m_random.between(0, most);
            if (records == 0)
                return;
            auto* element = static_cast<NamedRecordElement*>(m_day->elementOfClass(kind));
            for (int index = 0; index < records; ++index) {
                if (!element->addRecordNamed(m_random.pick(pool)))
                    fail(QStringLiteral("cannot add a name"));
            }
        };
        add(TopicElement::staticEntityClass(), m_pools.topics, 3);
        add(PlaceElement::staticEntityClass(), m_pools.places, 2);
        add(PersonsElement::staticEntityClass(), m_pools.persons, 3);
    }

    // The items of a kind of element the day has.
    void countItems(const store::EntityClass& kind, const char* name)
    {
        if (auto* element = static_cast<ItemsElement*>(m_day->elementOfClass(kind, Day::Creation::OnlyIfExists)))
            count(name, element->itemObjects().size());
    }

    void writePictures()
    {
        foundation::Error error;
        if (m_random.chance(2.0 / 7.0)) {
            const int photos = m_random.between(1, 3);
            for (int index = 0; index < photos; ++index) {
                const DiaryPools::Picture& picture = m_random.pick(m_pools.pictures);
                PhotoElementItem* photo = PhotoImportHelper::importImageWithData(picture.image, picture.jpeg, QStringLiteral("jpg"), m_day->photoElement(),
                    foundation::NotFound, QStringLiteral("IMG_%1.jpg").arg(m_random.between(1000, 9999)), &error);
                if (!photo)
                    fail(error.localizedDescription());
                photo->setCreateDate(randomTime(9, 20));
                count("photos");
            }
        }
        if (m_random.chance(1.0 / 7.0)) {
            CameraImageElementItem* picture =
                CameraImageHelper::createElement(m_day->cameraImageElement(), m_random.pick(m_pools.pictures).jpeg, foundation::NotFound, &error);
            if (!picture)
                fail(error.localizedDescription());
            picture->setDate(randomTime(8, 22));
            count("camera images");
        }
        if (m_random.chance(2.0 / 7.0)) {
            ScreenCaptureElementItem* capture =
                ScreenCaptureHelper::importImageData(m_random.pick(m_pools.pictures).jpeg, m_day->screenCaptureElement(), foundation::NotFound, &error);
            if (!capture)
                fail(error.localizedDescription());
            capture->setDate(randomTime(8, 22));
            count("screen captures");
        }
    }

    Diary* m_diary;
    Day* m_day;
    store::Context& m_context;
    DiaryRandom& m_random;
    DiaryCounts& m_counts;
    QHash<QString, WebsitesDomain*>& m_domains;
    const DiaryPools& m_pools;
    QDateTime m_date;
};

} // namespace

int DiaryGenerator::dayCount(const Options& options)
{
    return int(options.firstDay.daysTo(options.firstDay.addYears(options.years)));
}

DiaryCounts DiaryGenerator::generate(const QString& storeDirectory, const Options& options, const ProgressHandler& progress)
{
    CoreDatabase database(DatabaseModelInfo::diary(), storeDirectory);
    foundation::Error error;
    if (!database.open(&error))
        fail(QStringLiteral("cannot open the store at %1: %2").arg(storeDirectory, error.localizedDescription()));
    store::Context& context = *database.context();
    DiaryPools::shared();

    DiaryCounts counts;
    QHash<QString, WebsitesDomain*> domains;
    Diary* diary = nullptr;
    const auto selectDiary = [&] {
        diary = DiarySelector::selectDiaryInContext(&context);
        if (!diary)
            fail(QStringLiteral("the store has no diary"));
        diary->setDataPath(database.dataPathForObject(diary));
        domains.clear();
        for (WebsitesDomain* known : ContextAdditions::fetchObjectsOf<WebsitesDomain>(context, store::Predicate()))
            domains.insert(known->name(), known);
    };
    selectDiary();

    const int days = dayCount(options);
    QElapsedTimer yearTimer;
    yearTimer.start();
    Progress state;
    for (int index = 0; index < days; ++index) {
        const QDate date = options.firstDay.addDays(index);
        if (date.dayOfYear() == 1 || index == 0) {
            yearTimer.restart();
            state = {date.year(), 0, date.daysInYear() - date.dayOfYear() + 1, 0, false};
        }
        Day* day = diary->dayWithDate(QDateTime(date, QTime(0, 0), Qt::UTC));
        if (!day)
            fail(QStringLiteral("cannot make the day %1").arg(date.toString(Qt::ISODate)));
        DiaryRandom random(options.seed, std::uint64_t(index));
        DayWriter(diary, day, random, counts, domains).write();
        if (!ContextAdditions::save(context))
            fail(QStringLiteral("cannot save the day %1").arg(date.toString(Qt::ISODate)));
        if (index % daysPerContext == daysPerContext - 1) {
            context.reset();
            selectDiary();
        }

        ++state.dayOfYear;
        state.yearMilliseconds = yearTimer.elapsed();
        state.yearDone = state.dayOfYear == state.daysInYear || index == days - 1;
        if (progress)
            progress(state);
    }
    database.close();
    return counts;
}

} // namespace benchdiary
