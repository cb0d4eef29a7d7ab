#include "PlainTextExportSheetController.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"

#include <QGridLayout>
#include <QLabel>

PlainTextExportSheetController::PlainTextExportSheetController(QObject* parent)
    : PeriodExportSheetController(configurationKey, parent)
{
    setNibName(QStringLiteral("PlainTextExportSheet"));
}

PlainTextExportSheetController::~PlainTextExportSheetController()
{
    cancelRun();
}

bool PlainTextExportSheetController::initWithDiary(Diary* diary)
{
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass()))
        m_textConfiguration = qobject_cast<TextConfigurationNode*>(info->configuration());
    return PeriodExportSheetController::initWithDiary(diary);
}

void PlainTextExportSheetController::addSettings(QGridLayout& layout, int row)
{
    auto* parent = layout.parentWidget();
    auto* label = new QLabel(text("FormatLabel"), parent);
    m_formatPopupButton = new QComboBox(parent);
    m_formatPopupButton->setObjectName(QStringLiteral("format"));
    m_formatPopupButton->addItem(text("RtfFormat"), int(RtfFormat));
    m_formatPopupButton->addItem(text("PlainTextFormat"), int(PlainTextFormat));
    layout.addWidget(label, row, 0, Qt::AlignRight);
    layout.addWidget(m_formatPopupButton, row, 1);
}

int PlainTextExportSheetController::formatTag() const
{
    return m_formatPopupButton ? m_formatPopupButton->currentData().toInt() : int(RtfFormat);
}

QString PlainTextExportSheetController::fileExtension() const
{
    return formatTag() == PlainTextFormat ? QStringLiteral("txt") : QStringLiteral("rtf");
}

QString PlainTextExportSheetController::defaultFileName() const
{
    return text("ExportFileName");
}

void PlainTextExportSheetController::startRun(const QString& path, const QDateTime& from, const QDateTime& to)
{
    m_exporter = std::make_unique<PlainTextExporter>();
    m_exporter->setPath(path);
    m_exporter->setDelegate(this);
    m_exporter->setDiary(diary());
    m_exporter->setMode(formatTag() == PlainTextFormat ? PlainTextExporter::Mode::PlainText : PlainTextExporter::Mode::Rtf);
    m_exporter->setConfiguration(m_textConfiguration);
    m_exporter->setFromDate(from);
    m_exporter->setToDate(to);
    m_exporter->begin();
}

void PlainTextExportSheetController::cancelRun()
{
    if (m_exporter)
        m_exporter->cancel();
}

void PlainTextExportSheetController::exporterFailed(PlainTextExporter&, const foundation::Error& error)
{
    runFailed(error);
}

void PlainTextExportSheetController::exporterProceeded(PlainTextExporter&, double fraction, const QDateTime& date)
{
    runProceeded(fraction, date);
}

void PlainTextExportSheetController::exporterSucceeded(PlainTextExporter&)
{
    runSucceeded();
}

void PlainTextExportSheetController::dispose()
{
    cancelRun();
    m_exporter.reset();
    PeriodExportSheetController::dispose();
}
