#pragma once

#include "MacOS/exchange/import/FileImportStream.h"
#include "MacOS/exchange/import/Importer.h"
#include "MacOS/exchange/import/ImporterDelegate.h"

#include "MacOS/shell/password/PasswordSheetParts.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

class Diary;

// The sheet that runs the import of one archive: the date at hand, the progress and, once a day
// failed, how many did. It starts the import as soon as it is shown. Completion closes it with
// 1 (the failed days wait in failedDays()); a failure of the archive shows an alert and closes
// it with 0, as Cancel does. Days imported before stay in the diary.
class ImportSheetController : public SheetViewController, private ImporterDelegate {
    Q_OBJECT
public:
    ImportSheetController(Diary* diary, const QString& path, QObject* parent = nullptr);
    ~ImportSheetController() override;

    const QList<ImportedDayPointer>& failedDays() const { return m_errorDays; }
    const QString& path() const { return m_path; }
    Importer* importer() const { return m_importer.get(); }
    FileImportStream* importStream() const { return m_importStream.get(); }

    void cancel();

    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QLabel* failedDaysLabel() const { return m_failedDaysLabel; }
    QPushButton* cancelButton() const;
    // The fraction shown, 0 to 1.
    double progressValue() const;

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void importerProceeded(Importer& importer, double fraction, const QDateTime& date) override;
    void importerEncounteredErrorForDay(Importer& importer, const ImportedDayPointer& day) override;
    void importerFailed(Importer& importer, const foundation::Error& error) override;
    void importerCompleted(Importer& importer) override;
    void closeLater(int returnCode);
    QString text(const char* key) const;

    Diary* m_diary = nullptr;
    QString m_path;
    std::unique_ptr<FileImportStream> m_importStream;
    std::unique_ptr<Importer> m_importer;
    QString m_progressLabelTemplate;
    QDateTime m_currentDate;
    QList<ImportedDayPointer> m_errorDays;
    QString m_failedDaysStringFormat;
    PasswordSheetParts::ButtonBar m_buttons;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_progressLabel;
    QPointer<QLabel> m_failedDaysLabel;
    bool m_awaked = false;
    bool m_closing = false;
};
