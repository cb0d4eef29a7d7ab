#include "ExportSheetController.h"

#include "MacOS/exchange/archive/ArchivePackage.h"

#include "Core/registry/ElementInfo.h"

#include <QGridLayout>
#include <QLabel>

ExportSheetController::ExportSheetController(QObject* parent)
    : PeriodExportSheetController(configurationKey, parent)
{
    setNibName(QStringLiteral("ExportSheet"));
}

ExportSheetController::~ExportSheetController()
{
    cancelRun();
}

void ExportSheetController::addSettings(QGridLayout& layout, int row)
{
    auto* parent = layout.parentWidget();
    auto* label = new QLabel(text("DataToExportLabel"), parent);
    m_dataToExportListView = new QListWidget(parent);
    m_dataToExportListView->setObjectName(QStringLiteral("dataToExport"));
    m_dataToExportListView->setMinimumHeight(180);
    m_listedElementInfos.clear();
    for (ElementInfo* info : ElementInfo::elementInfos()) {
        if (!info->exporterClass())
            continue;
        auto* item = new QListWidgetItem(info->title(), m_dataToExportListView);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        m_listedElementInfos.append(info);
    }
    layout.addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
    layout.addWidget(m_dataToExportListView, row, 1);
}

QList<ElementInfo*> ExportSheetController::checkedElementInfos() const
{
    QList<ElementInfo*> checked;
    for (int i = 0; m_dataToExportListView && i < m_dataToExportListView->count(); ++i) {
        if (m_dataToExportListView->item(i)->checkState() == Qt::Checked)
            checked.append(m_listedElementInfos.value(i));
    }
    return checked;
}

QString ExportSheetController::fileExtension() const
{
    return ArchivePackage::extension;
}

QString ExportSheetController::defaultFileName() const
{
    return text("BackupFileName");
}

void ExportSheetController::startRun(const QString& path, const QDateTime& from, const QDateTime& to)
{
    m_fileExportStream = std::make_unique<FileExportStream>(path);
    ExporterDelegate* delegate = this;
    m_exporter = std::make_unique<Exporter>(diary(), m_fileExportStream.get(), delegate);
    m_exporter->setFromDate(from);
    m_exporter->setToDate(to);
    m_exporter->setElementInfos(checkedElementInfos());
    m_exporter->beginExport();
}

void ExportSheetController::cancelRun()
{
    // The stream removes what it wrote; an archive that lay at the path stays.
    if (m_exporter)
        m_exporter->cancel();
    if (m_fileExportStream)
        m_fileExportStream->cancel();
}

void ExportSheetController::exporterFailed(Exporter&, const foundation::Error& error)
{
    runFailed(error);
}

void ExportSheetController::exporterProceeded(Exporter&, double fraction, const QDateTime& date)
{
    runProceeded(fraction, date);
}

void ExportSheetController::exporterSucceeded(Exporter&)
{
    runSucceeded();
}

void ExportSheetController::dispose()
{
    cancelRun();
    m_exporter.reset();
    m_fileExportStream.reset();
    PeriodExportSheetController::dispose();
}
