#include "PersonNamesToIgnore.h"

#include "PersonsBlacklistItem.h"

namespace {

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString PersonNamesToIgnore::makeContactNameToIgnoreCache(const QString& name)
{
    const QString lower = name.toLower();
    qsizetype start = 0;
    qsizetype end = lower.size();
    while (start < end && isBlank(lower.at(start)))
        ++start;
    while (end > start && isBlank(lower.at(end - 1)))
        --end;
    return lower.mid(start, end - start);
}

void PersonNamesToIgnore::updateContactNamesToIgnore(const ConfigurationNode& personsConfiguration)
{
    QSet<QString> names;
    names.reserve(10);
    for (const PersonsBlacklistItem& item : PersonsBlacklistItem::blacklistFromConfiguration(personsConfiguration)) {
        if (!item.enabled() || !item.value())
            continue;
        const QString name = makeContactNameToIgnoreCache(*item.value());
        if (!name.isEmpty())
            names.insert(name);
    }
    m_names = std::move(names);
}

bool PersonNamesToIgnore::ignores(const QString& formattedName, const ConfigurationNode& personsConfiguration)
{
    if (needsUpdate())
        updateContactNamesToIgnore(personsConfiguration);
    return m_names->contains(makeContactNameToIgnoreCache(formattedName));
}
