#include "DayPageFixture.h"
#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/Place.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PlaceElementItem.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/addressbook/PersonsAddressBookHelper.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/persons/PersonElementItemMenu.h"
#include "MacOS/daypage/persons/PersonsElementViewController.h"
#include "MacOS/daypage/tokens/NamedRecordRenameSheetController.h"
#include "MacOS/daypage/tokens/PlaceElementViewController.h"
#include "MacOS/daypage/tokens/TopicElementViewController.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/sources/AddressBook.h"

#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using daypagetest::DayPageFixture;
using daypagetest::day;

namespace {

const QString topicKind = QStringLiteral("Topic");
const QString placeKind = QStringLiteral("Place");
const QString personsKind = QStringLiteral("Persons");

template <class View>
View* viewOf(const DayViewController& page)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        if (auto* view = qobject_cast<View*>(box->elementViewController()))
            return view;
    }
    return nullptr;
}

// What each kind is made of, by its identifier.
struct KindClasses {
    const store::EntityClass& element;
    const store::EntityClass& record;
    QString viewController;
    std::function<std::unique_ptr<TokenElementViewController>()> makeView;
};

const KindClasses& classesOf(const QString& kind)
{
    static const KindClasses topics{TopicElement::staticEntityClass(), Topic::staticEntityClass(), QStringLiteral("TopicElementViewController"),
                                    [] { return std::make_unique<TopicElementViewController>(); }};
    static const KindClasses places{PlaceElement::staticEntityClass(), Place::staticEntityClass(), QStringLiteral("PlaceElementViewController"),
                                    [] { return std::make_unique<PlaceElementViewController>(); }};
    static const KindClasses persons{PersonsElement::staticEntityClass(), Person::staticEntityClass(), QStringLiteral("PersonsElementViewController"),
                                     [] { return std::make_unique<PersonsElementViewController>(); }};
    return kind == topicKind ? topics : kind == placeKind ? places : persons;
}

TokenElementViewController* tokenViewOf(const DayViewController& page, const QString& kind)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        auto* view = qobject_cast<TokenElementViewController*>(box->elementViewController());
        if (view && QLatin1String(view->metaObject()->className()) == classesOf(kind).viewController)
            return view;
    }
    return nullptr;
}

NamedRecordElement* elementOf(Diary* diary, const QString& kind, const QDateTime& date)
{
    Day* found = diary->dayWithDate(date);
    return dynamic_cast<NamedRecordElement*>(found->elementOfClass(classesOf(kind).element, Day::Creation::CreateIfMissing));
}

void putNames(Diary* diary, const QString& kind, const QDateTime& date, const QStringList& names)
{
    NamedRecordElement* element = elementOf(diary, kind, date);
    for (const QString& name : names)
        element->addRecordNamed(name);
    diary->managedObjectContext()->processPendingChanges();
}

QStringList namesOnDay(Diary* diary, const QString& kind, const QDateTime& date)
{
    Day* found = diary->dayWithDate(date, false);
    auto* element = found ? dynamic_cast<NamedRecordElement*>(found->elementOfClass(classesOf(kind).element, Day::Creation::OnlyIfExists)) : nullptr;
    return element ? element->recordNames() : QStringList();
}

QStringList recordNames(Diary* diary, const QString& kind)
{
    const store::EntityClass& recordClass = classesOf(kind).record;
    QStringList names;
    for (store::ManagedObject* record :
         ContextAdditions::fetchObjects(*diary->managedObjectContext(), recordClass, store::Predicate::withFormat(QStringLiteral("diary=%@"), diary)))
        names.append(record->value(QStringLiteral("name")).toString());
    names.sort();
    return names;
}

QSet<QString> asSet(const QStringList& names)
{
    return QSet<QString>(names.cbegin(), names.cend());
}

QString joined(const QStringList& names)
{
    return names.join(KSMTokenField::splitString());
}

// An edit as the field reports it: begin, the field's new tokens as typed text, end.
void edit(TokenElementViewController* view, const QStringList& names)
{
    KSMTokenField* field = view->tokenField();
    Q_EMIT field->textDidBeginEditing();
    field->setStringValue(joined(names));
    Q_EMIT field->textDidEndEditing();
}

QStringList tokenTexts(const KSMTokenField* field)
{
    QStringList texts;
    for (int i = 0; i < field->tokenCount(); ++i)
        texts.append(field->tokenText(i));
    return texts;
}

QByteArray card(const QByteArray& uid, const QByteArray& name)
{
    return "BEGIN:VCARD\nVERSION:3.0\nUID:" + uid + "\nN:" + name + "\nEND:VCARD\n";
}

UndoController* undoControllerOf(Diary* diary)
{
    return qobject_cast<UndoController*>(diary->undoController());
}

QList<PersonsBlacklistItem> entries(const QList<std::pair<QString, bool>>& values)
{
    QList<PersonsBlacklistItem> list;
    for (const auto& [value, enabled] : values)
        list.append(PersonsBlacklistItem(value, enabled));
    return list;
}

} // namespace

Q_DECLARE_METATYPE(QList<PersonsBlacklistItem>)

class TokenElementViewsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;
    const QDateTime m_date = day(2022, 3, 14);
    const QDateTime m_otherDate = day(2022, 3, 15);

    std::unique_ptr<DayViewController> shownPage(const QDateTime& date) { return m_fixture->makeShownPage(date); }

    Diary* diary() const { return m_fixture->diary(); }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<TopicElementViewController>();
        registry.registerClass<PlaceElementViewController>();
        registry.registerClass<PersonsElementViewController>();
        registry.registerClass<DayViewController>();
        daypagetest::setLayout({topicKind, placeKind, personsKind});
    }
    void init() { m_fixture = std::make_unique<DayPageFixture>(); }
    void cleanup()
    {
        m_fixture.reset();
        // Every case starts from an empty diary.
        QVERIFY(QDir(DiaryDatabaseController::databasePath()).removeRecursively());
    }

    void editsBecomeItemsOfSharedRecords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("otherDay");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("tokens");

        const QStringList none;
        for (const QString& kind : {topicKind, placeKind, personsKind}) {
            const auto row = [&kind](const char* name) { return &QTest::newRow(qPrintable(kind + QStringLiteral(": ") + QString::fromLatin1(name))); };
            *row("names compare exactly") << kind << none << none << QStringList{"Work", "work"} << QStringList{"Work", "work"} << QStringList{"Work", "work"}
                                          << QStringList{"Work", "work"};
            *row("a name twice makes one item") << kind << none << none << QStringList{"Home", "Work", "Home"} << QStringList{"Home", "Work"}
                                                << QStringList{"Home", "Work"} << QStringList{"Home", "Work"};
            *row("line break becomes a blank") << kind << none << none << QStringList{"Late\nnight"} << QStringList{"Late night"} << QStringList{"Late night"}
                                               << QStringList{"Late\nnight"};
            *row("a name with a comma stays one") << kind << none << QStringList{"Paris, France"} << QStringList{"Paris, France", "Lyon"}
                                                  << QStringList{"Paris, France", "Lyon"} << QStringList{"Lyon", "Paris, France"}
                                                  << QStringList{"Paris, France", "Lyon"};
            *row("removal keeps a record other days use") << kind << QStringList{"Work"} << QStringList{"Work", "Gym"} << QStringList{"Gym"}
                                                          << QStringList{"Gym"} << QStringList{"Gym", "Work"} << QStringList{"Gym"};
            *row("removal of the last use deletes the record") << kind << QStringList{"Home"} << QStringList{"Work", "Gym"} << QStringList{"Gym"}
                                                               << QStringList{"Gym"} << QStringList{"Gym", "Home"} << QStringList{"Gym"};
            *row("clearing deletes every item") << kind << none << QStringList{"A", "B"} << none << none << none << none;
            *row("reordering follows the field") << kind << none << QStringList{"A", "B", "C"} << QStringList{"C", "A", "B"}
                                                 << QStringList{"C", "A", "B"} << QStringList{"A", "B", "C"} << QStringList{"C", "A", "B"};
            *row("an empty part makes no record") << kind << none << none << QStringList{"A", "", "B"} << QStringList{"A", "B"} << QStringList{"A", "B"}
                                                  << QStringList{"A", "", "B"};
        }
    }
    void editsBecomeItemsOfSharedRecords()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, otherDay);
        QFETCH(QStringList, before);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, items);
        QFETCH(QStringList, records);
        QFETCH(QStringList, tokens);

        putNames(diary(), kind, m_otherDate, otherDay);
        putNames(diary(), kind, m_date, before);
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        TokenElementViewController* view = tokenViewOf(*page, kind);
        QVERIFY(view);
        QCOMPARE(tokenTexts(view->tokenField()), before);

        edit(view, typed);
        QCOMPARE(namesOnDay(diary(), kind, m_date), items);
        QCOMPARE(recordNames(diary(), kind), records);
        QCOMPARE(tokenTexts(view->tokenField()), tokens);
        QCOMPARE(view->summaryLine(), items.isEmpty() ? QString() : QString::number(items.size()));

        // What the store holds is what a new page shows.
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        const std::unique_ptr<DayViewController> again = m_fixture->makePage(m_date);
        QCOMPARE(tokenTexts(tokenViewOf(*again, kind)->tokenField()), items);
    }

    void editsOfTopicsAndPersonsCanBeUndone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("undoable");

        for (const QString& kind : {topicKind, personsKind}) {
            const auto row = [&kind](const char* name) { return &QTest::newRow(qPrintable(kind + QStringLiteral(": ") + QString::fromLatin1(name))); };
            *row("clearing") << kind << QStringList{"Ann", "Bob"} << QStringList{} << true;
            *row("adding and removing") << kind << QStringList{"Ann", "Bob"} << QStringList{"Bob", "Cid"} << true;
            *row("the same names reordered") << kind << QStringList{"Ann", "Bob"} << QStringList{"Bob", "Ann"} << false;
        }
    }
    void editsOfTopicsAndPersonsCanBeUndone()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, before);
        QFETCH(QStringList, typed);
        QFETCH(bool, undoable);

        putNames(diary(), kind, m_date, before);
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        TokenElementViewController* view = tokenViewOf(*page, kind);
        appkit::UndoManager* undo = undoControllerOf(diary())->undoManager();
        undo->removeAllActions();

        edit(view, typed);
        QCOMPARE(namesOnDay(diary(), kind, m_date), typed);
        if (!undoable) {
            QCoreApplication::processEvents();
            QVERIFY(!undo->canUndo());
            return;
        }
        QTRY_VERIFY(undo->canUndo());
        undo->undo();
        QCOMPARE(asSet(namesOnDay(diary(), kind, m_date)), asSet(before));
        // The page follows the undone change.
        QCOMPARE(asSet(tokenTexts(view->tokenField())), asSet(before));
        QVERIFY(undo->canRedo());
        undo->redo();
        QCOMPARE(asSet(namesOnDay(diary(), kind, m_date)), asSet(typed));
        QCOMPARE(asSet(tokenTexts(view->tokenField())), asSet(typed));
    }

    void placeEditsAreNotUndoable()
    {
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        appkit::UndoManager* undo = undoControllerOf(diary())->undoManager();
        undo->removeAllActions();
        edit(viewOf<PlaceElementViewController>(*page), {QStringLiteral("Rome")});
        QCOMPARE(namesOnDay(diary(), placeKind, m_date), QStringList{QStringLiteral("Rome")});
        QCoreApplication::processEvents();
        QVERIFY(!undo->canUndo());
    }

    void completionsComeFromTheDiary_data()
    {
        QTest::addColumn<QStringList>("topics");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("preselected");

        QTest::newRow("case ignored, last exact preselected") << QStringList{"Berlin", "bergen", "Bonn"} << "ber" << QStringList{"Berlin", "bergen"} << 1;
        QTest::newRow("no exact prefix, nothing preselected") << QStringList{"Berlin"} << "ber" << QStringList{"Berlin"} << -1;
        QTest::newRow("diacritics ignored") << QStringList{"Zürich"} << "zu" << QStringList{"Zürich"} << -1;
        QTest::newRow("nothing matches") << QStringList{"Berlin"} << "x" << QStringList{} << -1;
    }
    void completionsComeFromTheDiary()
    {
        QFETCH(QStringList, topics);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(int, preselected);

        putNames(diary(), topicKind, m_otherDate, topics);
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        TokenElementViewController* view = viewOf<TopicElementViewController>(*page);
        int selected = 99;
        QCOMPARE(view->completionsForSubstring(*view->tokenField(), typed, selected), offered);
        QCOMPARE(selected, preselected);
    }

    void personCompletionsAddTheAddressBook_data()
    {
        QTest::addColumn<QStringList>("diaryPersons");
        QTest::addColumn<QList<QByteArray>>("cards");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("preselected");

        QTest::newRow("no cards: the diary's names") << QStringList{"joe", "Joanna"} << QList<QByteArray>{} << QStringList{"joe", "Joanna"} << 1;
        QTest::newRow("diary first, then new exact prefixes") << QStringList{"john Smith", "Joanna"}
                                                              << QList<QByteArray>{"Smith;John", "Joanna", "jones;jo", "Smith;Jolene"}
                                                              << QStringList{"john Smith", "Joanna", "John Smith", "Jolene Smith"} << 1;
        QTest::newRow("a card preselected without an exact diary name") << QStringList{"joe"} << QList<QByteArray>{"Jones;Jo"}
                                                                        << QStringList{"joe", "Jo Jones"} << 1;
        QTest::newRow("cards alone") << QStringList{} << QList<QByteArray>{"Doe;Jo", ";Jos"} << QStringList{"Jo Doe", "Jos"} << 0;
    }
    void personCompletionsAddTheAddressBook()
    {
        QFETCH(QStringList, diaryPersons);
        QFETCH(QList<QByteArray>, cards);
        QFETCH(QStringList, offered);
        QFETCH(int, preselected);

        QTemporaryDir folder;
        for (qsizetype i = 0; i < cards.size(); ++i) {
            // A card's N is "Last;First".
            QVERIFY(testsupport::writeFile(folder.filePath(QStringLiteral("%1.vcf").arg(i)), card(QByteArray::number(i), cards.at(i))));
        }
        sources::AddressBook book(folder.path());
        PersonsAddressBookHelper names(&book);

        putNames(diary(), personsKind, m_otherDate, diaryPersons);
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        auto* view = viewOf<PersonsElementViewController>(*page);
        view->setAddressBookHelper(&names);
        int selected = 99;
        QCOMPARE(view->completionsForSubstring(*view->tokenField(), QStringLiteral("Jo"), selected), offered);
        QCOMPARE(selected, preselected);
        names.dispose();
    }

    void renamingAPlaceMergesPlacesOfThatName()
    {
        // The other day carries both names: it keeps one token of the merged place.
        putNames(diary(), placeKind, m_otherDate, {QStringLiteral("Paris"), QStringLiteral("Paris, France")});
        putNames(diary(), placeKind, m_date, {QStringLiteral("Paris, France"), QStringLiteral("Lyon")});
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        auto* view = viewOf<PlaceElementViewController>(*page);
        const std::unique_ptr<DayViewController> otherPage = shownPage(m_otherDate);

        QPointer<QMenu> menu = view->tokenField()->showMenuForToken(0);
        QVERIFY(menu);
        menu->hide();
        menu->actions().first()->trigger();
        QWidget* window = view->view()->window();
        QTRY_VERIFY(appkit::attachedSheet(window));
        auto* field = appkit::attachedSheet(window)->findChild<QLineEdit*>(QStringLiteral("nameTextField"));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("Paris, France"));
        auto* sheet = qobject_cast<NamedRecordRenameSheetController*>(appkit::ViewController::controllerOwning(field->parentWidget()));
        QVERIFY(sheet);
        auto* renamed = sheet->record();
        field->setText(QStringLiteral("Paris"));
        sheet->rename();
        QTRY_VERIFY(!appkit::attachedSheet(window));

        QCOMPARE(recordNames(diary(), placeKind), (QStringList{"Lyon", "Paris"}));
        QCOMPARE(namesOnDay(diary(), placeKind, m_otherDate), QStringList{QStringLiteral("Paris")});
        QVERIFY(!renamed->isDeleted());
        QCOMPARE(elementOf(diary(), placeKind, m_otherDate)->recordNames(), QStringList{QStringLiteral("Paris")});
        QCOMPARE(static_cast<Place*>(renamed)->items().size(), 2);
        // Both pages show the new name.
        QCOMPARE(tokenTexts(view->tokenField()), (QStringList{"Paris", "Lyon"}));
        QCOMPARE(tokenTexts(viewOf<PlaceElementViewController>(*otherPage)->tokenField()), QStringList{QStringLiteral("Paris")});
    }

    void renameSheetRefusesAnEmptyName()
    {
        putNames(diary(), topicKind, m_date, {QStringLiteral("Work")});
        auto* topic = static_cast<Topic*>(NamedRecord::recordNamed(Topic::staticEntityClass(), diary(), QStringLiteral("Work")));
        int beeps = 0;
        appkit::setBeepHandler([&beeps] { ++beeps; });
        TopicRenameSheetController sheet(topic);
        sheet.view();
        sheet.nameTextField()->setText(QString());
        sheet.rename();
        appkit::setBeepHandler({});
        QCOMPARE(beeps, 1);
        QCOMPARE(topic->name(), QStringLiteral("Work"));
        sheet.dispose();
    }

    void topicMarksColourTokensAndHighlightsStayYellow()
    {
        putNames(diary(), topicKind, m_date, {QStringLiteral("Work"), QStringLiteral("Gym")});
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        auto* view = viewOf<TopicElementViewController>(*page);
        KSMTokenField* field = view->tokenField();
        const QList<store::ManagedObject*> items = view->itemArrayController()->arrangedItems();
        view->highlight({SearchHighlight::make(view->element(), {{SearchHighlight::itemKey, QVariant::fromValue(items.at(1))}})});
        QCOMPARE(field->tokenColor(1), QColor(Qt::yellow));

        for (int token : {0, 1}) {
            QPointer<QMenu> menu = field->showMenuForToken(token);
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 5);
            // As a user's choice: the menu closes, then the action runs.
            menu->hide();
            menu->actions().at(2)->trigger();
            QTRY_VERIFY(!menu);
        }
        QTRY_COMPARE(field->tokenColor(0), QColor::fromRgbF(1.0f, 0.9f, 0.9f));
        QCOMPARE(field->tokenColor(1), QColor(Qt::yellow));
        QCOMPARE(static_cast<TopicElementItem*>(items.at(0))->type(), 2);

        view->highlight({});
        QCOMPARE(field->tokenColor(1), QColor::fromRgbF(1.0f, 0.9f, 0.9f));
        QPointer<QMenu> menu = field->showMenuForToken(1);
        QVERIFY(menu->actions().at(2)->isChecked());
        menu->hide();
        menu->actions().at(0)->trigger();
        QTRY_COMPARE(field->tokenColor(1), QColor::fromRgbF(0.9f, 1.0f, 0.9f));
        QVERIFY(page->view()->grab().save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/token-page.png")));
    }

    void printedTokensOfferNoMenu_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("topics") << topicKind;
        QTest::newRow("places") << placeKind;
        QTest::newRow("persons") << personsKind;
    }
    void printedTokensOfferNoMenu()
    {
        QFETCH(QString, kind);
        putNames(diary(), kind, m_date, {QStringLiteral("Ann")});
        NamedRecordElement* element = elementOf(diary(), kind, m_date);
        for (const bool printing : {false, true}) {
            const auto descriptor = ManagedObjectViewDescriptor::make({{ElementViewController::printingKey, printing}}, classesOf(kind).viewController, element);
            const std::unique_ptr<TokenElementViewController> view = classesOf(kind).makeView();
            QVERIFY(view->initWithDescriptor(descriptor));
            view->view();
            QCOMPARE(view->tokenField()->tokenCount(), 1);
            QCOMPARE(view->tokenField()->tokenHasMenu(0), !printing);
            view->dispose();
        }
    }

    void personMenuPutsTheNameOnTheBlackList()
    {
        ConfigurationNode* settings = ElementInfo::elementInfoForElementClass(&PersonsElement::staticEntityClass())->configuration();
        PersonsBlacklistItem::blacklist({}, *settings);
        putNames(diary(), personsKind, m_date, {QStringLiteral("Ann Lee")});
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        auto* view = viewOf<PersonsElementViewController>(*page);

        QPointer<QMenu> menu = view->tokenField()->showMenuForToken(0);
        QVERIFY(menu);
        QVERIFY(menu->actions().at(1)->text().contains(QStringLiteral("Never Add")));
        menu->hide();
        menu->actions().at(1)->trigger();
        QCOMPARE(PersonsBlacklistItem::blacklistFromConfiguration(*settings), entries({{QStringLiteral("Ann Lee"), true}}));
        // The token and the person stay.
        QCOMPARE(namesOnDay(diary(), personsKind, m_date), QStringList{QStringLiteral("Ann Lee")});
        QCOMPARE(view->tokenField()->tokenCount(), 1);

        menu = view->tokenField()->showMenuForToken(0);
        QVERIFY(menu->actions().at(1)->text().contains(QStringLiteral("Again")));
        menu->hide();
        menu->actions().at(1)->trigger();
        QVERIFY(PersonsBlacklistItem::blacklistFromConfiguration(*settings).isEmpty());
    }

    void blackListRules_data()
    {
        QTest::addColumn<QList<PersonsBlacklistItem>>("list");
        QTest::addColumn<QString>("personName");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QList<PersonsBlacklistItem>>("afterIgnore");
        QTest::addColumn<QList<PersonsBlacklistItem>>("afterUnignore");

        QTest::newRow("new name") << entries({{"Bob", true}}) << "Ann" << false << entries({{"Bob", true}, {"Ann", true}}) << entries({{"Bob", true}});
        QTest::newRow("trailing blank: add offered, entry enabled again")
            << entries({{"Ann", true}}) << "Ann \t" << false << entries({{"Ann", true}}) << entries({});
        QTest::newRow("disabled entry enabled") << entries({{"Ann", false}}) << "Ann" << false << entries({{"Ann", true}}) << entries({});
        QTest::newRow("enabled entry listed") << entries({{"Ann", true}}) << "Ann" << true << entries({{"Ann", true}}) << entries({});
        QTest::newRow("only the first match removed") << entries({{"Ann", false}, {"Bob", true}, {"Ann", true}}) << "Ann" << true
                                                      << entries({{"Ann", true}, {"Bob", true}, {"Ann", true}})
                                                      << entries({{"Bob", true}, {"Ann", true}});
        QTest::newRow("case counts") << entries({{"ann", true}}) << "Ann" << false << entries({{"ann", true}, {"Ann", true}}) << entries({{"ann", true}});
    }
    void blackListRules()
    {
        QFETCH(QList<PersonsBlacklistItem>, list);
        QFETCH(QString, personName);
        QFETCH(bool, listed);
        QFETCH(QList<PersonsBlacklistItem>, afterIgnore);
        QFETCH(QList<PersonsBlacklistItem>, afterUnignore);

        QCOMPARE(PersonElementItemMenu::isOnBlacklist(list, personName), listed);
        const QString trimmed = PersonElementItemMenu::trimmedName(personName);
        QCOMPARE(PersonElementItemMenu::blacklistIgnoring(list, trimmed), afterIgnore);
        QCOMPARE(PersonElementItemMenu::blacklistUnignoring(list, trimmed), afterUnignore);
    }

    void aCollectorsChangeWhileEditingShowsTheItems()
    {
        putNames(diary(), personsKind, m_date, {QStringLiteral("Ann")});
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        auto* view = viewOf<PersonsElementViewController>(*page);
        KSMTokenField* field = view->tokenField();
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("Bo"));
        QVERIFY(view->isEditing());
        // A mail brings a person while the user types.
        putNames(diary(), personsKind, m_date, {QStringLiteral("Cid")});
        QVERIFY(!view->isEditing());
        QCOMPARE(tokenTexts(field), (QStringList{"Ann", "Cid"}));
        QVERIFY(field->editor()->text().isEmpty());
    }

    void typingInTheFieldStoresTheNames()
    {
        const std::unique_ptr<DayViewController> page = shownPage(m_date);
        auto* view = viewOf<TopicElementViewController>(*page);
        KSMTokenField* field = view->tokenField();
        page->view()->activateWindow();
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("Work, Gym"));
        QCOMPARE(tokenTexts(field), QStringList{QStringLiteral("Work")});
        QVERIFY(view->isEditing());
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QCOMPARE(namesOnDay(diary(), topicKind, m_date), (QStringList{"Work", "Gym"}));
        QVERIFY(!view->isEditing());
    }
};

LORVENDALE_TEST_MAIN(TokenElementViewsTest)
#include "tst_tokenelementviews.moc"
