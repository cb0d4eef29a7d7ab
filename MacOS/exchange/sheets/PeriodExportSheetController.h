#pragma once

#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/password/PasswordSheetParts.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include "platform/appkit/DatePicker.h"
#include "platform/foundation/Error.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

class ConfigurationNode;
class Diary;
class QGridLayout;

// The sheet in which the user exports a period of the diary into a file: the whole diary or a
// custom range of days (remembered in the sheet's configuration node), what the subclass asks
// besides, then a save panel for the file's name and place. While the export runs, the sheet
// shows its progress and the date at hand; success closes it with 1, a failure shows an alert
// and closes it with 0, and Cancel stops the export, leaving nothing behind, and closes with 0.
class PeriodExportSheetController : public SheetViewController, public DiaryInitializable {
    Q_OBJECT
public:
    static inline const QString lastTimeFrameTypeKey = QStringLiteral("LastTimeFrameType");
    static inline const QString lastCustomFromDateKey = QStringLiteral("LastCustomFromDate");
    static inline const QString lastCustomToDateKey = QStringLiteral("LastCustomToDate");
    static inline const QString entireTimeFrame = QStringLiteral("Entire");
    static inline const QString customTimeFrame = QStringLiteral("Custom");
    enum TimeFrameItem { EntireTimeFrameItem = 0, CustomTimeFrameItem = 1 };

    ~PeriodExportSheetController() override;

    bool initWithDiary(Diary* diary) override;

    void timeframePopupChanged();
    void timeFrameFromDateChanged();
    void timeFrameToDateChanged();
    // Asks for the file in a save panel on the sheet.
    void ok();
    void cancel();
    // 1 starts the export into the path; anything else leaves the settings on screen.
    void savePanelDidEnd(int returnCode, const QString& path);

    // The date of the first (or last) day of the diary, or today when it has none.
    QDateTime fetchFirstDateAscending(bool ascending);

    QComboBox* timeframePopupButton() const { return m_timeframePopupButton; }
    appkit::DatePicker* fromDatePicker() const { return m_fromDatePicker; }
    appkit::DatePicker* toDatePicker() const { return m_toDatePicker; }
    QWidget* settingsView() const { return m_settingsView; }
    QWidget* progressView() const { return m_progressView; }
    QWidget* currentView() const { return m_currentView; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;
    QFileDialog* savePanel() const { return m_savePanel; }
    // The fraction shown, 0 to 1.
    double progressValue() const;

    void dispose() override;

    // The bar's range: fractions are shown in thousandths.
    static constexpr int progressMaximum = 1000;

protected:
    explicit PeriodExportSheetController(const QString& configurationName, QObject* parent = nullptr);

    Diary* diary() const { return m_diary; }
    QString text(const char* key) const;

    // The subclass's settings below the time frame, from the row on, label left, control right.
    virtual void addSettings(QGridLayout& layout, int row) = 0;
    virtual QString fileExtension() const = 0;
    // The file's name as the panel proposes it, without the extension.
    virtual QString defaultFileName() const = 0;
    // Starts the export into the path, over the period (null dates: the whole diary).
    virtual void startRun(const QString& path, const QDateTime& from, const QDateTime& to) = 0;
    // Stops the export; nothing it wrote stays.
    virtual void cancelRun() = 0;

    // What the subclass's export reports.
    void runProceeded(double fraction, const QDateTime& date);
    void runSucceeded();
    void runFailed(const foundation::Error& error);

    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void changeView(QWidget* view);
    void closeLater(int returnCode);
    static QDateTime dayOfPicker(const appkit::DatePicker* picker);
    static void showDay(appkit::DatePicker* picker, const QDateTime& day);

    Diary* m_diary = nullptr;
    std::unique_ptr<ConfigurationNode> m_configuration;
    QString m_configurationName;
    QPointer<QWidget> m_currentView;
    QPointer<QFileDialog> m_savePanel;
    QDateTime m_currentDate;
    QString m_progressLabelTemplate;
    PasswordSheetParts::ButtonBar m_buttons;
    QPointer<QWidget> m_settingsView;
    QPointer<QComboBox> m_timeframePopupButton;
    QPointer<appkit::DatePicker> m_fromDatePicker;
    QPointer<appkit::DatePicker> m_toDatePicker;
    QPointer<QLabel> m_timeFrameLabel;
    QPointer<QLabel> m_timeFrameFromDateLabel;
    QPointer<QLabel> m_timeFrameToDateLabel;
    QPointer<QWidget> m_progressView;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_progressLabel;
    bool m_awaked = false;
    bool m_closing = false;
};
