#pragma once

#include "PeriodExportSheetController.h"

#include "MacOS/exchange/export/Exporter.h"
#include "MacOS/exchange/export/ExporterDelegate.h"
#include "MacOS/exchange/export/FileExportStream.h"

#include <QListWidget>

#include <memory>

class ElementInfo;

// The export of the diary, or a range of its days, into an archive: the kinds of elements to
// take (every kind that can be exported, all checked at first) below the period.
class ExportSheetController : public PeriodExportSheetController, private ExporterDelegate {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("Export");

    Q_INVOKABLE explicit ExportSheetController(QObject* parent = nullptr);
    ~ExportSheetController() override;

    QListWidget* dataToExportListView() const { return m_dataToExportListView; }
    // The kinds checked in the list, in its order.
    QList<ElementInfo*> checkedElementInfos() const;
    Exporter* exporter() const { return m_exporter.get(); }
    FileExportStream* fileExportStream() const { return m_fileExportStream.get(); }

    void dispose() override;

protected:
    void addSettings(QGridLayout& layout, int row) override;
    QString fileExtension() const override;
    QString defaultFileName() const override;
    void startRun(const QString& path, const QDateTime& from, const QDateTime& to) override;
    void cancelRun() override;

private:
    void exporterFailed(Exporter& exporter, const foundation::Error& error) override;
    void exporterProceeded(Exporter& exporter, double fraction, const QDateTime& date) override;
    void exporterSucceeded(Exporter& exporter) override;

    QPointer<QListWidget> m_dataToExportListView;
    QList<ElementInfo*> m_listedElementInfos;
    std::unique_ptr<FileExportStream> m_fileExportStream;
    std::unique_ptr<Exporter> m_exporter;
};
