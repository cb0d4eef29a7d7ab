#include "PersonElementItemMenu.h"

#include "MacOS/daypage/tokens/NamedRecordRenameSheetController.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElementItem.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/foundation/StringFormat.h"

PersonElementItemMenu::PersonElementItemMenu(PersonsElementItem* item, QWidget* window, ConfigurationNode* configuration)
    : m_item(item)
    , m_window(window)
    , m_configuration(configuration)
{
    addAction(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("rename")), this, &PersonElementItemMenu::rename);
    Person* person = item ? item->person() : nullptr;
    const QString name = person ? person->name() : QString();
    const bool listed = configuration && person && isOnBlacklist(PersonsBlacklistItem::blacklistFromConfiguration(*configuration), name);
    const QString format = LocalizationAdditions::localizedStringForKey(this, listed ? QStringLiteral("RemoveFromBlackListFormat") : QStringLiteral("AddToBlackListFormat"));
    addAction(foundation::format(format, name), this, listed ? &PersonElementItemMenu::unignore : &PersonElementItemMenu::ignore);
}

QString PersonElementItemMenu::trimmedName(const QString& name)
{
    const auto blank = [](QChar character) { return character == QLatin1Char(' ') || character == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && blank(name.at(begin)))
        ++begin;
    while (end > begin && blank(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

bool PersonElementItemMenu::isOnBlacklist(const QList<PersonsBlacklistItem>& list, const QString& name)
{
    return std::any_of(list.cbegin(), list.cend(), [&name](const PersonsBlacklistItem& entry) { return entry.enabled() && entry.value() == name; });
}

QList<PersonsBlacklistItem> PersonElementItemMenu::blacklistIgnoring(QList<PersonsBlacklistItem> list, const QString& name)
{
    bool matched = false;
    for (PersonsBlacklistItem& entry : list) {
        if (entry.value() == name) {
            entry.setEnabled(true);
            matched = true;
        }
    }
    if (!matched)
        list.append(PersonsBlacklistItem(name, true));
    return list;
}

QList<PersonsBlacklistItem> PersonElementItemMenu::blacklistUnignoring(QList<PersonsBlacklistItem> list, const QString& name)
{
    const auto first = std::find_if(list.begin(), list.end(), [&name](const PersonsBlacklistItem& entry) { return entry.value() == name; });
    if (first != list.end())
        list.erase(first);
    return list;
}

std::optional<QString> PersonElementItemMenu::listName() const
{
    Person* person = m_item ? m_item->person() : nullptr;
    if (!person || person->name().isNull())
        return std::nullopt;
    const QString name = trimmedName(person->name());
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

void PersonElementItemMenu::ignore()
{
    const std::optional<QString> name = listName();
    if (!name || !m_configuration)
        return;
    PersonsBlacklistItem::blacklist(blacklistIgnoring(PersonsBlacklistItem::blacklistFromConfiguration(*m_configuration), *name), *m_configuration);
}

void PersonElementItemMenu::unignore()
{
    const std::optional<QString> name = listName();
    if (!name || !m_configuration)
        return;
    PersonsBlacklistItem::blacklist(blacklistUnignoring(PersonsBlacklistItem::blacklistFromConfiguration(*m_configuration), *name), *m_configuration);
}

void PersonElementItemMenu::rename()
{
    Person* person = m_item ? m_item->person() : nullptr;
    if (!person)
        return;
    SheetManager::currentSheetManager().beginSheet(new PersonRenameSheetController(person), m_window,
                                                   [](SheetViewController* ended, int, void*) { DisposeCenter::sharedCenter().dispose(ended); });
}
