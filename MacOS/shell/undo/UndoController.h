#pragma once

#include "UndoControllerDelegate.h"
#include "UndoRecords.h"

#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Day.h"
#include "platform/appkit/UndoManager.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Diary;
class Element;
class NamedRecordElement;
class PersonsElement;
class PersonsElementItem;
class TopicElement;
class TopicElementItem;

namespace store {
class Context;
class EntityClass;
class ManagedObject;
} // namespace store

// The undo manager of the loaded diary and the user actions on its contents that can be
// undone: the topics and persons of a day, and deleting web pages, mails and news articles.
// Each action is done first and then registered; its record keeps plain data, and its undo
// step looks the objects up again. Every step registers its opposite, so undo and redo
// alternate without limit. After dispose() nothing is registered any more.
class UndoController : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    using Step = std::function<void(UndoController&)>;

    explicit UndoController(QObject* parent = nullptr);
    ~UndoController() override;

    // The undo controller of the day's diary; none without a day or for a diary without one.
    static UndoController* ofDay(const Day* day);

    Diary* diary() const { return m_diary; }
    void setDiary(Diary* diary) { m_diary = diary; }

    // None after dispose().
    appkit::UndoManager* undoManager() const { return m_manager; }

    // Records a step that runs on this controller when the user undoes (or redoes); nothing
    // without a manager.
    void registerUndo(Step step);
    // The same under an action name.
    void registerUndo(const QString& actionName, Step step);

    void dispose() override;

    // Topics of a day (UndoControllerNamedRecords.cpp). The diary's topic of the name is
    // made when missing; the topic itself stays when a day lets go of it.
    TopicElementItem* addTopicToElement(const QString& name, TopicElement* element);
    // Makes the day and its topics when missing.
    TopicElementItem* addTopicAtDate(const QString& name, const QDateTime& date);
    void removeTopicFromElement(const QString& name, TopicElement* element);
    // Only on a day that exists.
    void removeTopicAtDate(const QString& name, const QDateTime& date);
    // Registers the undo of a change that the page has made already.
    void registerAddedTopics(const QStringList& added, const QStringList& removed, const QDateTime& date);
    void undoAddedTopics(const QStringList& added, const QStringList& removed, const QDateTime& date);
    void redoAddedTopics(const QStringList& added, const QStringList& removed, const QDateTime& date);

    // Persons of a day, as the topics.
    PersonsElementItem* addPersonToElement(const QString& name, PersonsElement* element);
    PersonsElementItem* addPersonAtDate(const QString& name, const QDateTime& date);
    void removePersonFromElement(const QString& name, PersonsElement* element);
    void removePersonAtDate(const QString& name, const QDateTime& date);
    void registerAddedPersons(const QStringList& added, const QStringList& removed, const QDateTime& date);
    void undoAddedPersons(const QStringList& added, const QStringList& removed, const QDateTime& date);
    void redoAddedPersons(const QStringList& added, const QStringList& removed, const QDateTime& date);

    // Web pages (UndoControllerWebsites.cpp): deleted from the store, saved every 100 pages;
    // only what was saved can be undone, and a batch that cannot be saved is dropped.
    void deleteWebsiteItems(const QList<WebsitesElementItem*>& items, UndoControllerDelegate* delegate = nullptr);
    // Deletes the pages, or restores them from the records of a deletion.
    void deleteOrRestoreWebsiteItems(bool deleting, const QList<WebsiteEntry>& entries, UndoControllerDelegate* delegate = nullptr);

    // Mails (UndoControllerEmails.cpp): the item stays with its deleted mark, so that the
    // collector does not bring it back; its message file and persons go, and come back on undo.
    // False when nothing was changed.
    bool deleteEmails(const QList<MailElementItem*>& items, UndoControllerDelegate* delegate = nullptr);
    bool undeleteEmails(const QList<MailRecord>& records);

    // News articles (UndoControllerNews.cpp): only their deleted mark changes; the autosave
    // stores it.
    void deleteNewsItems(const QList<NewsElementItem*>& items);
    void deleteNewsItem(NewsElementItem* item);
    void deleteOrRestoreNewsItems(bool deleting, const QList<NewsEntry>& entries);

private:
    enum class NameKind { Topics, Persons };

    store::ManagedObject* addNameAtDate(NameKind kind, const QString& name, const QDateTime& date);
    void removeNameAtDate(NameKind kind, const QString& name, const QDateTime& date);
    void registerNameChanges(NameKind kind, const QStringList& added, const QStringList& removed, const QDateTime& date);
    void undoNameChanges(NameKind kind, const QStringList& added, const QStringList& removed, const QDateTime& date);
    void redoNameChanges(NameKind kind, const QStringList& added, const QStringList& removed, const QDateTime& date);

    WebsitesElementItem* websiteItemForEntry(const WebsiteEntry& entry);
    WebsiteRecord deleteWebsite(WebsitesElementItem* item);
    std::optional<WebsiteRecord> restoreWebsite(const WebsiteEntry& entry);
    bool changeMailsBetweenSaves(const std::function<void()>& change, const QString& saveFailure, const QString& exceptionFormat);
    MailRecord markMailDeleted(MailElementItem* mail, QList<PersonsElementItem*>& unlinked);
    MailElementItem* restoreMail(const MailRecord& record);
    void restorePersonsOfMail(MailElementItem* mail, Day* day, const QStringList& contacts);
    void restoreMessageOfMail(MailElementItem* mail, const QByteArray& data);
    QList<MailElementItem*> mailItemsAt(const QList<QUrl>& addresses);
    NewsElementItem* newsItemForEntry(const NewsEntry& entry);

    // Shared by the extensions (UndoController.cpp).
    void registerDeletionUndo(bool deleting, const QString& actionNameKey, const QString& table, Step opposite);
    // Saves what is pending before a change that saves, so that the change can be rolled back
    // alone; logs the failure text when that cannot be done.
    bool savePendingChanges(const QString& failure);
    store::Context& context() const;
    // The element of the kind on the day of the date; with OnlyIfExists neither is made.
    Element* elementAtDate(const QDateTime& date, const store::EntityClass& kind, Day::Creation creation);
    // The first object of the kind in the element that matches "<key>=value AND element=...".
    store::ManagedObject* itemInElement(const store::EntityClass& kind, const QString& key, const QString& value, Element* element);
    // The date of the day whose element holds the item.
    static QDateTime dayDateOf(const store::ManagedObject* item);

    QPointer<appkit::UndoManager> m_manager;
    Diary* m_diary = nullptr;
};
