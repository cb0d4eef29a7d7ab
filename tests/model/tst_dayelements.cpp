#include "DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/model/ChatElement.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/NewsElement.h"
#include "Core/model/WebsitesElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "Core/configuration/ConfigurationNode.h"

#include <QApplication>
#include <QtTest>

using diarytest::ChangeCounter;
using diarytest::DiaryFixture;

namespace {

QDateTime diaryDate(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// A real moment of the system's local time, as the clock on the wall showed it.
QDateTime localMoment(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

qint64 dayCount(store::Context& context)
{
    return ContextAdditions::fetchObjects(context, Day::staticEntityClass(), {}).size();
}

MailElementItem* newMail(store::Context& context, const QString& id)
{
    MailElementItem* mail = MailElementItem::insert(&context);
    mail->setInternalID(id);
    return mail;
}

void setLayout(const QStringList& elementIds)
{
    QVariantList layout;
    for (const QString& id : elementIds)
        layout.append(QVariantMap{{ElementInfo::elementIdKey, id}});
    ElementInfo::elementsConfiguration()->setValue(layout, ElementInfo::defaultElementsKey);
}

QStringList elementClassNames(Day* day)
{
    QStringList names;
    for (Element* element : day->elements())
        names.append(element->entity().name());
    names.sort();
    return names;
}

} // namespace

class DayElementsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }
    Diary* diary() { return m_fixture->diary(); }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theDiaryIsFoundAgain()
    {
        QVERIFY(m_fixture->save());
        const QUrl address = diary()->objectID().uriRepresentation();
        m_fixture->reopen();
        QCOMPARE(diary()->objectID().uriRepresentation(), address);
        QCOMPARE(ContextAdditions::fetchObjects(context(), Diary::staticEntityClass(), {}).size(), 1);
    }

    void aDayIsFoundByItsDateAtMidnight()
    {
        Day* afternoon = diary()->dayWithDate(diaryDate(2011, 5, 3, 15, 30));
        QVERIFY(afternoon);
        QCOMPARE(afternoon->date(), diaryDate(2011, 5, 3));
        QCOMPARE(afternoon->diary(), diary());
        // Found again before and after saving.
        QCOMPARE(diary()->dayWithDate(diaryDate(2011, 5, 3)), afternoon);
        QVERIFY(m_fixture->save());
        QCOMPARE(diary()->dayWithDate(QDateTime(QDate(2011, 5, 3), QTime(23, 59, 59, 999), Qt::UTC)), afternoon);
        m_fixture->reopen();
        Day* reloaded = diary()->dayWithDate(diaryDate(2011, 5, 3, 8));
        QCOMPARE(reloaded->date(), diaryDate(2011, 5, 3));
        QCOMPARE(dayCount(context()), 1);
    }

    void withoutCreationNothingIsMade()
    {
        QVERIFY(m_fixture->save());
        QCOMPARE(diary()->dayWithDate(diaryDate(2011, 5, 3), false), nullptr);
        QVERIFY(!context().hasChanges());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": trying to get day with nil date$")));
        QCOMPARE(diary()->dayWithDate(QDateTime()), nullptr);
        QVERIFY(!context().hasChanges());
    }

    void oneDayPerDateAcrossDaylightSavingChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QList<QDateTime>>("moments");
        QTest::addColumn<QDateTime>("day");
        // The clock jumps from 02:00 to 03:00, and later falls back from 03:00 to 02:00. Moments
        // become diary dates with the offset the zone has today, so none lies within two hours
        // of the day's ends.
        QTest::newRow("spring forward") << QByteArray("Europe/Berlin")
                                        << QList<QDateTime>{localMoment(2021, 3, 28, 1, 0), localMoment(2021, 3, 28, 1, 59),
                                                            localMoment(2021, 3, 28, 3, 0), localMoment(2021, 3, 28, 21, 59)}
                                        << diaryDate(2021, 3, 28);
        QTest::newRow("fall back") << QByteArray("Europe/Berlin")
                                   << QList<QDateTime>{localMoment(2021, 10, 31, 1, 0), localMoment(2021, 10, 31, 2, 30),
                                                       localMoment(2021, 10, 31, 2, 30).addSecs(3600), localMoment(2021, 10, 31, 21, 0)}
                                   << diaryDate(2021, 10, 31);
        QTest::newRow("far from UTC") << QByteArray("Pacific/Kiritimati")
                                      << QList<QDateTime>{localMoment(2021, 3, 28, 0, 10), localMoment(2021, 3, 28, 23, 50)}
                                      << diaryDate(2021, 3, 28);
    }

    void oneDayPerDateAcrossDaylightSavingChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QList<QDateTime>, moments);
        QFETCH(QDateTime, day);
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        DateAdditions::updateSystemTimeZone();
        QList<Day*> days;
        for (const QDateTime& moment : std::as_const(moments)) {
            // Collectors turn each moment into a diary date first.
            Day* found = diary()->dayWithDate(DateAdditions::diaryDate(moment));
            if (!days.isEmpty() && days.last() != found)
                QVERIFY(m_fixture->save()); // half the look-ups against saved rows
            days.append(found);
        }
        if (previous.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", previous);
        tzset();
        DateAdditions::updateSystemTimeZone();
        for (Day* found : std::as_const(days)) {
            QCOMPARE(found, days.first());
            QCOMPARE(found->date(), day);
        }
        QVERIFY(m_fixture->save());
        QCOMPARE(dayCount(context()), 1);
    }

    void elementsAreMadeOnFirstAccessOnly()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 1, 9));
        QCOMPARE(day->websitesElementOnlyIfExists(true), nullptr);
        QVERIFY(day->elements().isEmpty());
        MailElement* mails = day->mailElement();
        QVERIFY(mails);
        QCOMPARE(mails->day(), day);
        QCOMPARE(day->mailElement(), mails);
        WebsitesElement* pages = day->websitesElementOnlyIfExists(false);
        QVERIFY(pages);
        QCOMPARE(day->websitesElementOnlyIfExists(true), pages);
        QCOMPARE(day->websitesElement(), pages);
        QCOMPARE(elementClassNames(day), (QStringList{QStringLiteral("MailElement"), QStringLiteral("WebsitesElement")}));
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        day = diary()->dayWithDate(diaryDate(2012, 1, 9), false);
        QVERIFY(day);
        mails = day->mailElement();
        QVERIFY(!mails->objectID().isTemporary());
        QVERIFY(!context().hasChanges());
        QCOMPARE(elementClassNames(day), (QStringList{QStringLiteral("MailElement"), QStringLiteral("WebsitesElement")}));
    }

    void theSameDayAndElementWithinOneUnsavedBatch()
    {
        // One collector transaction: every item asks for its day and element again.
        for (int i = 0; i < 5; ++i) {
            Day* day = diary()->dayWithDate(diaryDate(2012, 2, 1, 8 + i));
            newMail(context(), QStringLiteral("m%1").arg(i))->setElement(day->mailElement());
        }
        QVERIFY(m_fixture->save());
        QCOMPARE(dayCount(context()), 1);
        const QList<MailElement*> elements = ContextAdditions::fetchObjectsOf<MailElement>(context(), {});
        QCOMPARE(elements.size(), 1);
        QCOMPARE(elements.first()->items().size(), 5);
    }

    void emptinessFollowsItemsFromEitherSide_data()
    {
        QTest::addColumn<QString>("adding");
        QTest::addColumn<QString>("removing");
        QTest::addColumn<bool>("saveBetween");
        const QStringList adds{QStringLiteral("element adds"), QStringLiteral("element adds set"), QStringLiteral("item sets element")};
        const QStringList removals{QStringLiteral("element removes"), QStringLiteral("element removes set"),
                                   QStringLiteral("item clears element"), QStringLiteral("item deleted"), QStringLiteral("element emptied")};
        for (const QString& adding : adds) {
            for (const QString& removing : removals) {
                for (const bool save : {false, true})
                    QTest::addRow("%s, %s%s", qPrintable(adding), qPrintable(removing), save ? ", saved" : "") << adding << removing << save;
            }
        }
    }

    void emptinessFollowsItemsFromEitherSide()
    {
        QFETCH(QString, adding);
        QFETCH(QString, removing);
        QFETCH(bool, saveBetween);
        MailElement* mails = diary()->dayWithDate(diaryDate(2012, 3, 1))->mailElement();
        QVERIFY(mails->isEmpty());
        ChangeCounter announcements(mails, Element::isEmptyKey);

        MailElementItem* first = newMail(context(), QStringLiteral("a"));
        MailElementItem* second = newMail(context(), QStringLiteral("b"));
        if (adding == QLatin1String("element adds")) {
            mails->addItemsObject(first);
            mails->addItemsObject(second);
        } else if (adding == QLatin1String("element adds set")) {
            mails->addItems({first, second});
        } else {
            first->setElement(mails);
            second->setElement(mails);
        }
        QVERIFY(!mails->isEmpty());
        QCOMPARE(announcements.count(), 1);
        if (saveBetween) {
            QVERIFY(m_fixture->save());
            QCOMPARE(announcements.count(), 1);
        }

        const auto removeOne = [&](MailElementItem* item) {
            if (removing == QLatin1String("element removes"))
                mails->removeItemsObject(item);
            else if (removing == QLatin1String("element removes set"))
                mails->removeItems({item});
            else if (removing == QLatin1String("item clears element"))
                item->setElement(nullptr);
            else if (removing == QLatin1String("item deleted"))
                context().deleteObject(item);
            context().processPendingChanges();
        };
        if (removing == QLatin1String("element emptied")) {
            mails->deleteContents();
            context().processPendingChanges();
        } else {
            removeOne(first);
            // One item left: still not empty, and nothing announced.
            QVERIFY(!mails->isEmpty());
            QCOMPARE(announcements.count(), 1);
            removeOne(second);
        }
        QVERIFY(mails->isEmpty());
        QCOMPARE(announcements.count(), 2);
        QVERIFY(mails->items().isEmpty());
    }

    void emptinessFollowsARollback()
    {
        MailElement* mails = diary()->dayWithDate(diaryDate(2012, 3, 2))->mailElement();
        newMail(context(), QStringLiteral("kept"))->setElement(mails);
        QVERIFY(m_fixture->save());
        QVERIFY(!mails->isEmpty());

        // Emptied, then the change is thrown away.
        mails->deleteContents();
        context().processPendingChanges();
        QVERIFY(mails->isEmpty());
        ChangeCounter announcements(mails, Element::isEmptyKey);
        context().rollback();
        QVERIFY(!mails->isEmpty());
        QCOMPARE(announcements.count(), 1);
        QCOMPARE(mails->items().size(), 1);

        // Filled, then thrown away.
        NewsElement* news = diary()->dayWithDate(diaryDate(2012, 3, 2))->newsElement();
        QVERIFY(m_fixture->save());
        QVERIFY(news->isEmpty());
        store::ManagedObject* article = context().insertNewObject(QStringLiteral("NewsElementItem"));
        article->setToOne(QStringLiteral("element"), news);
        QVERIFY(!news->isEmpty());
        context().rollback();
        QVERIFY(news->isEmpty());
    }

    void emptinessIsKnownWhenFetched()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 4, 1));
        newMail(context(), QStringLiteral("m"))->setElement(day->mailElement());
        day->chatElement();
        QVERIFY(m_fixture->save());
        m_fixture->reopen();

        day = diary()->dayWithDate(diaryDate(2012, 4, 1));
        const QList<Element*> elements = day->elements();
        QCOMPARE(elements.size(), 2);
        for (Element* element : elements)
            QVERIFY(element->emptyCalculated());
        QVERIFY(!day->mailElement()->isEmpty());
        QVERIFY(day->chatElement()->isEmpty());
        QCOMPARE(day->mailElement()->value(Element::isEmptyKey), QVariant(false));
    }

    void dayDeletionKeepsWhatHoldsSomething_data()
    {
        QTest::addColumn<QStringList>("emptyKinds");
        QTest::addColumn<QStringList>("filledKinds");
        QTest::addColumn<bool>("dayDeleted");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("no elements") << QStringList{} << QStringList{} << true << QStringList{};
        QTest::newRow("all empty") << QStringList{QStringLiteral("ChatElement"), QStringLiteral("NewsElement")} << QStringList{} << true
                                   << QStringList{};
        QTest::newRow("one holds something") << QStringList{QStringLiteral("ChatElement"), QStringLiteral("NewsElement")}
                                             << QStringList{QStringLiteral("MailElement")} << false << QStringList{QStringLiteral("MailElement")};
        QTest::newRow("all hold something") << QStringList{} << QStringList{QStringLiteral("MailElement")} << false
                                            << QStringList{QStringLiteral("MailElement")};
    }

    void dayDeletionKeepsWhatHoldsSomething()
    {
        QFETCH(QStringList, emptyKinds);
        QFETCH(QStringList, filledKinds);
        QFETCH(bool, dayDeleted);
        QFETCH(QStringList, remaining);
        Day* day = diary()->dayWithDate(diaryDate(2012, 5, 1));
        for (const QString& kind : std::as_const(emptyKinds))
            day->elementOfClass(*store::EntityClassRegistry::shared().classNamed(kind));
        if (filledKinds.contains(QStringLiteral("MailElement")))
            newMail(context(), QStringLiteral("m"))->setElement(day->mailElement());
        QVERIFY(m_fixture->save());
        QCOMPARE(day->isEmpty(), filledKinds.isEmpty());

        day->deleteSelfOrElementsIfEmpty();
        QVERIFY(m_fixture->save());
        QCOMPARE(day->isDeleted(), dayDeleted);
        m_fixture->reopen();
        day = diary()->dayWithDate(diaryDate(2012, 5, 1), false);
        QCOMPARE(day == nullptr, dayDeleted);
        if (day)
            QCOMPARE(elementClassNames(day), remaining);
    }

    void deleteEmptyElementsKeepsTheDay()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 5, 2));
        day->chatElement();
        day->newsElement();
        day->deleteEmptyElements();
        context().processPendingChanges();
        QVERIFY(!day->isDeleted());
        QVERIFY(day->elements().isEmpty());
    }

    void aDayInUseIsNeverDeleted()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 6, 1));
        day->incrementUseCount();
        day->incrementUseCount();
        day->chatElement();
        // One page closes: the other still shows the day.
        day->decrementUseCount();
        QCOMPARE(day->useCount(), 1);
        context().processPendingChanges();
        QVERIFY(!day->isDeleted());
        QCOMPARE(day->elements().size(), 1);
        // The last one closes: nothing held, the day goes.
        day->decrementUseCount();
        QCOMPARE(day->useCount(), 0);
        QVERIFY(day->isDeleted());
        QVERIFY(m_fixture->save());
        QCOMPARE(dayCount(context()), 0);
    }

    void theLastViewKeepsFilledElements()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 6, 2));
        day->incrementUseCount();
        day->chatElement();
        newMail(context(), QStringLiteral("m"))->setElement(day->mailElement());
        day->decrementUseCount();
        QVERIFY(m_fixture->save());
        QVERIFY(!day->isDeleted());
        QCOMPARE(elementClassNames(day), QStringList{QStringLiteral("MailElement")});
    }

    void decrementingAtZeroChangesNothing()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 6, 3));
        QVERIFY(m_fixture->save());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": unable to decrement use count because it is already zero$")));
        day->decrementUseCount();
        QCOMPARE(day->useCount(), 0);
        QVERIFY(!day->isDeleted());
        QVERIFY(!context().hasChanges());
    }

    void theUseCountIsNeverStored()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 6, 4));
        day->incrementUseCount();
        newMail(context(), QStringLiteral("m"))->setElement(day->mailElement());
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QCOMPARE(diary()->dayWithDate(diaryDate(2012, 6, 4))->useCount(), 0);
    }

    void missingDefaultElementsAreAddedOnce()
    {
        setLayout({QStringLiteral("Mail"), QStringLiteral("NoSuchKind"), QStringLiteral("Chat"), QStringLiteral("News")});
        Day* day = diary()->dayWithDate(diaryDate(2012, 7, 1));
        NewsElement* news = day->newsElement();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": unable to find element info for ElementID 'NoSuchKind'$")));
        day->createMissingDefaultElements();
        QCOMPARE(elementClassNames(day), (QStringList{QStringLiteral("ChatElement"), QStringLiteral("MailElement"), QStringLiteral("NewsElement")}));
        QCOMPARE(day->newsElement(), news);
        for (Element* element : day->elements())
            QCOMPARE(element->day(), day);

        // Run again: nothing new, and elements of kinds outside the layout stay.
        day->websitesElement();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": unable to find element info for ElementID 'NoSuchKind'$")));
        day->createMissingDefaultElements();
        QCOMPARE(day->elements().size(), 4);
        QVERIFY(m_fixture->save());
        QCOMPARE(ContextAdditions::fetchObjects(context(), ChatElement::staticEntityClass(), {}).size(), 1);
    }

    void theDefaultPageLayoutMakesEveryKindOnce()
    {
        ElementInfo::resetDefaultElements();
        const QVariantList layout = ElementInfo::defaultElements();
        QCOMPARE(layout.size(), ElementInfo::elementInfos().size());
        Day* day = diary()->dayWithDate(diaryDate(2012, 7, 4));
        day->incrementUseCount();
        day->createMissingDefaultElements();
        day->createMissingDefaultElements();
        QCOMPARE(day->elements().size(), layout.size());
        for (Element* element : day->elements()) {
            const ElementInfo* info = ElementInfo::elementInfoForElementClass(&element->entityClass());
            QVERIFY2(info, qPrintable(element->entity().name()));
            QVERIFY2(element->isEmpty(), qPrintable(info->id()));
        }
        QVERIFY(day->isEmpty());
        QVERIFY(m_fixture->save());
        // Nothing was written on the page: the day goes when the page lets it go.
        day->decrementUseCount();
        QVERIFY(m_fixture->save());
        QCOMPARE(dayCount(context()), 0);
        QCOMPARE(ContextAdditions::fetchObjectsIdsOnly(context(), Element::staticEntityClass(), {}, true).size(), 0);
    }

    void theRegistryMakesElementsOfItsKind()
    {
        Day* day = diary()->dayWithDate(diaryDate(2012, 7, 2));
        ElementInfo* info = ElementInfo::elementInfoForElementId(QStringLiteral("Mail"));
        QVERIFY(info);
        QCOMPARE(info->managedObjectClass(), &MailElement::staticEntityClass());
        Element* made = info->createInstance(day);
        QVERIFY(dynamic_cast<MailElement*>(made));
        QCOMPARE(made->day(), day);
        QCOMPARE(ElementInfo::elementInfoForElementClass(&made->entityClass()), info);
    }

    void theRegistryMakesNothingWithoutAConcreteClass_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown class") << "NoSuchElement" << "missing managed object class";
        QTest::newRow("abstract class") << "Element" << "class 'Element' doesn't responds to expected selector";
    }

    void theRegistryMakesNothingWithoutAConcreteClass()
    {
        QFETCH(QString, className);
        QFETCH(QString, message);
        Day* day = diary()->dayWithDate(diaryDate(2012, 7, 3));
        if (!store::EntityClassRegistry::shared().classNamed(className))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to get managed object class named")));
        const std::unique_ptr<ElementInfo> info =
            ElementInfo::fromRow({{ElementInfo::idKey, QStringLiteral("Odd")}, {ElementInfo::managedObjectClassKey, className}});
        QVERIFY(info);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": ") + QRegularExpression::escape(message) + QLatin1Char('$')));
        QCOMPARE(info->createInstance(day), nullptr);
        QVERIFY(day->elements().isEmpty());
    }

    void theCurrentDayIsToday()
    {
        Day* today = diary()->currentDay();
        QCOMPARE(today->date(), DateAdditions::currentDiaryDateWithZeroTime());
        QCOMPARE(diary()->currentDay(), today);
    }

    void failingElementFetchesRaise_data()
    {
        QTest::addColumn<bool>("ownRequest");
        QTest::addColumn<QString>("message");
        QTest::newRow("shared helper") << false << QStringLiteral("fetch error: ");
        QTest::newRow("own request") << true << QStringLiteral("unable to fetch element");
    }

    void failingElementFetchesRaise()
    {
        QFETCH(bool, ownRequest);
        QFETCH(QString, message);
        Day* day = diary()->dayWithDate(diaryDate(2012, 8, 1));
        // A class whose entity the model does not know cannot be fetched.
        const store::EntityClass stranger(QStringLiteral("NoSuchElement"), &Element::staticEntityClass(), [] { return std::make_unique<Element>(); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(message)));
        QString raised;
        try {
            day->elementOfClass(stranger, Day::Creation::CreateIfMissing,
                                ownRequest ? Day::FetchFailure::UnableToFetchElement : Day::FetchFailure::FetchError);
        } catch (const foundation::Exception& exception) {
            raised = exception.name();
        }
        QVERIFY2(raised.startsWith(message), qPrintable(raised));
        QVERIFY(day->elements().isEmpty());
    }
};

LORVENDALE_TEST_MAIN(DayElementsTest)
#include "tst_dayelements.moc"
