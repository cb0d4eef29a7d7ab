#include "FullTextIndex.h"

#include "platform/sources/SearchIndexFile.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QUrl>
#include <QUuid>

FullTextIndex::FullTextIndex(const QString& path) : m_path(path), m_name(QFileInfo(path).fileName())
{
    if (QFileInfo::exists(path)) {
        foundation::Error why;
        m_file = sources::SearchIndexFile::open(path, &why);
        if (m_file) {
            if (m_file->wasLeftUnclean())
                setNeedsRebuild();
            return;
        }
        error(QStringLiteral("unable to open the search index"));
        error(QStringLiteral("%@"), why.description());
    }
    m_needsRebuild = true;
    m_file = sources::SearchIndexFile::create(path);
    if (!m_file) {
        m_needsRebuild = false;
        error(QStringLiteral("unable to create the search index"));
    }
}

FullTextIndex::~FullTextIndex() = default;

std::shared_ptr<sources::SearchIndexFile> FullTextIndex::file() const
{
    QMutexLocker locker(&m_fileLock);
    return m_file;
}

void FullTextIndex::replaceFile(std::shared_ptr<sources::SearchIndexFile> file)
{
    QMutexLocker locker(&m_fileLock);
    m_file = std::move(file);
}

bool FullTextIndex::isOpen() const
{
    return file() != nullptr;
}

QString FullTextIndex::description() const
{
    return foundation::format(QStringLiteral("%@: %@"), LoggingAdditions::description(), m_name);
}

QString FullTextIndex::documentAddress(const QString& dayAddress)
{
    return documentAddressForEscapedDay(escapedDayAddress(dayAddress));
}

QString FullTextIndex::escapedDayAddress(const QString& dayAddress)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(dayAddress));
}

QString FullTextIndex::documentAddressForEscapedDay(const QString& escapedDayAddress)
{
    const QString unique = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QStringLiteral("x-vorad://") + unique + QLatin1Char('/') + escapedDayAddress;
}

qint64 FullTextIndex::addDocumentWithData(const QString& dayAddress, const QString& text)
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    if (!index) {
        error(QStringLiteral("addDocumentData: index is not opened"));
        return notFound;
    }
    const QString address = documentAddress(dayAddress);
    foundation::Error why;
    const std::optional<qint64> documentID = index->addDocument(address, text, &why);
    if (!documentID || *documentID > std::numeric_limits<qint32>::max()) {
        error(QStringLiteral("addDocumentData: error adding document with url '%@' to index"), address);
        return notFound;
    }
    return *documentID;
}

qint64 FullTextIndex::replaceDocumentWithID(qint32 documentID, const QString& text)
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    if (!index) {
        error(QStringLiteral("replaceDocumentWithID: index is not opened"));
        return notFound;
    }
    switch (index->replaceDocument(documentID, text)) {
    case sources::SearchIndexFile::Result::Done:
        return documentID;
    case sources::SearchIndexFile::Result::NoSuchDocument:
        // While the index is rebuilt the document may not be back yet: the newer text goes in
        // now and the rebuild leaves it.
        if (isRebuilding() && index->insertDocumentIfMissing(documentID, QString(), text) == sources::SearchIndexFile::Result::Done)
            return documentID;
        error(QStringLiteral("replaceDocumentWithID: unable to get document for id %d"), documentID);
        return notFound;
    default:
        error(QStringLiteral("replaceDocumentWithID: error replacing document with id %d"), documentID);
        return notFound;
    }
}

void FullTextIndex::removeDocumentWithID(qint32 documentID)
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    if (!index) {
        error(QStringLiteral("removeDocumentWithID: index is not opened"));
        return;
    }
    switch (index->removeDocument(documentID)) {
    case sources::SearchIndexFile::Result::Done:
        return;
    case sources::SearchIndexFile::Result::NoSuchDocument:
        error(QStringLiteral("removeDocumentWithID: unable to get document for id %d"), documentID);
        return;
    default:
        error(QStringLiteral("removeDocumentWithID: unable to remove document with id %d"), documentID);
        return;
    }
}

bool FullTextIndex::writeToDisk()
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    if (!index) {
        error(QStringLiteral("index is not opened"));
        return false;
    }
    foundation::Error why;
    if (!index->flush(&why)) {
        error(QStringLiteral("unable to flush index"));
        return false;
    }
    return true;
}

QList<qint32> FullTextIndex::queryDocumentIds(const QString& text)
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    if (!index) {
        error(QStringLiteral("queryDocumentIds: index is not opened"));
        return {};
    }
    const std::optional<QList<qint64>> documents = index->query(text);
    if (!documents) {
        error(QStringLiteral("queryDocumentIds: unable to create search for query '%@'"), sources::SearchIndexFile::matchExpression(text));
        return {};
    }
    QList<qint32> numbers;
    numbers.reserve(documents->size());
    for (const qint64 document : *documents)
        numbers.append(qint32(document));
    return numbers;
}

std::optional<QStringList> FullTextIndex::matchingTermsOfDocument(qint32 documentID, const QString& text)
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    if (!index) {
        error(QStringLiteral("matchingTermsOfDocument: index is not opened"));
        return std::nullopt;
    }
    std::optional<QStringList> terms = index->matchingTerms(documentID, text);
    if (!terms)
        error(QStringLiteral("matchingTermsOfDocument: unable to get term IDs for document %d"), documentID);
    return terms;
}

bool FullTextIndex::needsRebuild() const
{
    if (m_needsRebuild)
        return true;
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    return index && index->isDamaged();
}

bool FullTextIndex::startOver()
{
    // A new file is quicker than deleting every document of a large one; the numbers the old
    // file gave stay reserved.
    std::shared_ptr<sources::SearchIndexFile> index = file();
    const qint64 highest = index ? index->highestDocumentID() : 0;
    replaceFile(nullptr);
    index.reset();
    foundation::Error why;
    std::shared_ptr<sources::SearchIndexFile> created = sources::SearchIndexFile::create(m_path, &why);
    if (!created) {
        error(QStringLiteral("unable to create the search index"));
        return false;
    }
    created->reserveDocumentIDs(highest);
    replaceFile(std::move(created));
    return true;
}

QString FullTextIndex::owner() const
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    return index ? index->owner() : QString();
}

void FullTextIndex::setOwner(const QString& owner)
{
    if (const std::shared_ptr<sources::SearchIndexFile> index = file())
        index->setOwner(owner);
}

void FullTextIndex::reserveDocumentIDs(qint64 highest)
{
    if (const std::shared_ptr<sources::SearchIndexFile> index = file())
        index->reserveDocumentIDs(highest);
}

qint64 FullTextIndex::highestDocumentID() const
{
    const std::shared_ptr<sources::SearchIndexFile> index = file();
    return index ? index->highestDocumentID() : 0;
}

void FullTextIndex::dispose()
{
    // The file commits what it still holds as it closes.
    replaceFile(nullptr);
}
