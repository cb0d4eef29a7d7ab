#pragma once

#include "PlainTextExporter.h"

#include "MacOS/exchange/sheets/PeriodExportSheetController.h"

#include <QComboBox>

#include <memory>


// The export of the text entries of the diary, or a range of its days, into one document: rich
// text (RTF) or plain text, chosen below the period.
class PlainTextExportSheetController : public PeriodExportSheetController, private PlainTextExporterDelegate {
    Q_OBJECT
public:
    static inline const QString configurationKey = QStringLiteral("PlainTextExport");
    // The format pop-up's items by tag, which is the exporter's mode.
    enum FormatTag { RtfFormat = 0, PlainTextFormat = 1 };

    Q_INVOKABLE explicit PlainTextExportSheetController(QObject* parent = nullptr);
    ~PlainTextExportSheetController() override;

    bool initWithDiary(Diary* diary) override;

    QComboBox* formatPopupButton() const { return m_formatPopupButton; }
    PlainTextExporter* exporter() const { return m_exporter.get(); }

    void dispose() override;

protected:
    void addSettings(QGridLayout& layout, int row) override;
    QString fileExtension() const override;
    QString defaultFileName() const override;
    void startRun(const QString& path, const QDateTime& from, const QDateTime& to) override;
    void cancelRun() override;

private:
    void exporterFailed(PlainTextExporter& exporter, const foundation::Error& error) override;
    void exporterProceeded(PlainTextExporter& exporter, double fraction, const QDateTime& date) override;
    void exporterSucceeded(PlainTextExporter& exporter) override;
    int formatTag() const;

    QPointer<TextConfigurationNode> m_textConfiguration;
    QPointer<QComboBox> m_formatPopupButton;
    std::unique_ptr<PlainTextExporter> m_exporter;
};
