#pragma once

#include "platform/files/PiecewiseFileCopy.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One file that travels with a day into the archive: bytes made for it (the text entry's rich
// text), or a file of the diary, copied as it is. Each gets a fresh global ID, by which the
// day's document names it; in the day's folder it is "<global ID>.<extension>".
class ExporterFile {
public:
    static ExporterFile withData(QByteArray data, const QString& extension = {});
    // Takes the path's extension.
    static ExporterFile withPath(const QString& path);

    const QString& globalID() const { return m_globalID; }
    const QString& extension() const { return m_extension; }
    QString targetPathForDirectory(const QString& directory) const;

    // A file being written into a folder, a piece at a time.
    class Writing {
    public:
        enum class Step { Continuing, Finished, Failed };
        Step writeMore(foundation::Error* error);

    private:
        friend class ExporterFile;
        explicit Writing(files::PiecewiseFileCopy copy) : m_copy(std::move(copy)) {}
        Writing() = default;
        std::optional<files::PiecewiseFileCopy> m_copy;
    };

    // Bytes are written at once; a diary file is opened for its copy. Nothing, with the error,
    // when that fails: "Unable to write data.", a missing source file ("FileNotFound") or
    // neither bytes nor a source ("Invalid data.").
    std::optional<Writing> beginWriting(const QString& directory, foundation::Error* error) const;
    // The whole file in one call.
    bool writeToDirectory(const QString& directory, foundation::Error* error) const;

private:
    ExporterFile(QByteArray data, QString path, QString extension);

    QByteArray m_data;
    QString m_path;
    QString m_extension;
    QString m_globalID;
};
