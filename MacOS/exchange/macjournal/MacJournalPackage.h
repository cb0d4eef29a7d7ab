#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;

// A MacJournal document: a folder holding the packed index and the folder "Content" with one
// item (a file, or a folder as for "rtfd") per entry text. Everything below the folder is read
// without following a link on the way, and only regular files are opened, so that a document
// can neither lead the reading elsewhere nor stall it on a pipe or a device.
class MacJournalPackage {
public:
    static inline const QString extension = QStringLiteral("mjdoc");
    static inline const QString indexFileName = QStringLiteral("index.mjml.gz");
    static inline const QString contentFolderName = QStringLiteral("Content");

    // Where MacJournal keeps its document: "~/Library/Application Support/MacJournal/MacJournal Data.mjdoc".
    static QString usualDocumentPath();

    explicit MacJournalPackage(QString path);

    const QString& path() const { return m_path; }
    // The path of an item below the document, for the log.
    QString pathOf(const QStringList& components) const;

    // The regular file at the components (single names) below the document, open for reading;
    // none, with the reason, for anything else.
    std::unique_ptr<QFile> openRegularFile(const QStringList& components, QString* errorText = nullptr) const;
    // Its bytes, when they are no more than the limit.
    std::optional<QByteArray> readRegularFile(const QStringList& components, qint64 maximumSize, QString* errorText = nullptr) const;
    // Whether the components name a folder (not a link to one) below the document.
    bool isFolder(const QStringList& components) const;
    // A descriptor of that folder, open for listing; -1 when there is none.
    int openFolder(const QStringList& components) const;

private:
    int openFolderChain(const QStringList& components, QString* errorText) const;

    QString m_path;
};
