#pragma once

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class Diary;
class PlainTextExporter;
class TextElement;

namespace appkit {
class RtfDocumentStream;
}
namespace foundation {
class AtomicFile;
}

// Whom a text export tells its progress and its outcome, exactly one of failure and success.
class PlainTextExporterDelegate {
public:
    virtual ~PlainTextExporterDelegate() = default;
    virtual void exporterFailed(PlainTextExporter& exporter, const foundation::Error& error) = 0;
    // The fraction of the entries done, 0 to 1, and the date of the entry's day.
    virtual void exporterProceeded(PlainTextExporter& exporter, double fraction, const QDateTime& date) = 0;
    virtual void exporterSucceeded(PlainTextExporter& exporter) = 0;
};

// Writes the text entries of a period, in date order, into one document: each entry under a
// line with its day's date, as plain text in UTF-8 or as rich text (RTF) with the date lines in
// the bold text font. One entry per turn of the event loop. The document is written beside the
// path and takes its place only when complete: a failed or cancelled export leaves whatever lay
// there before.
class PlainTextExporter : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    enum class Mode { Rtf = 0, PlainText = 1 };
    static inline const QString errorDomain = QStringLiteral("PlainTextExporter");

    explicit PlainTextExporter(QObject* parent = nullptr);
    ~PlainTextExporter() override;

    TextConfigurationNode* configuration() const { return m_configuration; }
    // Its default font, bold, is the date lines' font; without one the date lines carry none.
    void setConfiguration(TextConfigurationNode* configuration) { m_configuration = configuration; }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    Diary* diary() const { return m_diary; }
    void setDiary(Diary* diary) { m_diary = diary; }
    PlainTextExporterDelegate* delegate() const { return m_delegate; }
    void setDelegate(PlainTextExporterDelegate* delegate) { m_delegate = delegate; }
    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    // Inclusive bounds on the entries' days; null means open.
    const QDateTime& fromDate() const { return m_fromDate; }
    void setFromDate(const QDateTime& date) { m_fromDate = date; }
    const QDateTime& toDate() const { return m_toDate; }
    void setToDate(const QDateTime& date) { m_toDate = date; }

    void begin();
    // Stops without telling the delegate; nothing is left at the path that was not there.
    void cancel();
    bool isWriting() const { return m_writing; }

    // The date line of a day: its date in the full style, a colon and a blank line.
    static QString dateLine(const QDateTime& day);

    QString description() const override;

private:
    std::optional<QList<TextElement*>> fetchEntries(foundation::Error* error) const;
    void write();
    bool writeEntry(TextElement* entry);
    bool finishDocument();
    void fail(const foundation::Error& error);
    static foundation::Error writeError(const QString& reason);

    QDateTime m_fromDate;
    QDateTime m_toDate;
    QString m_path;
    PlainTextExporterDelegate* m_delegate = nullptr;
    QTimer m_timer;
    Diary* m_diary = nullptr;
    QList<TextElement*> m_elements;
    qint32 m_elementIndex = 0;
    Mode m_mode = Mode::Rtf;
    std::unique_ptr<foundation::AtomicFile> m_stream;
    std::unique_ptr<appkit::RtfDocumentStream> m_string;
    QPointer<TextConfigurationNode> m_configuration;
    std::optional<QFont> m_titleFont;
    bool m_writing = false;
};
