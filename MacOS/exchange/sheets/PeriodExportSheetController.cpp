#include "PeriodExportSheetController.h"

#include "ErrorAlert.h"
#include "PackageFileDialog.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/foundation/StringFormat.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/FetchRequest.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int viewWidth = 520;
constexpr int margin = 20;

} // namespace

PeriodExportSheetController::PeriodExportSheetController(const QString& configurationName, QObject* parent)
    : SheetViewController(parent)
    , m_configurationName(configurationName)
{
}

PeriodExportSheetController::~PeriodExportSheetController() = default;

QString PeriodExportSheetController::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

bool PeriodExportSheetController::initWithDiary(Diary* diary)
{
    m_diary = diary;
    m_configuration = std::make_unique<ConfigurationNode>(m_configurationName);
    setTitle(text("SheetTitle"));
    return diary != nullptr;
}

QWidget* PeriodExportSheetController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(nibName());

    m_settingsView = new QWidget(root);
    m_settingsView->setObjectName(QStringLiteral("settings"));
    auto* settings = new QGridLayout(m_settingsView);
    settings->setContentsMargins(margin, margin, margin, margin);
    settings->setHorizontalSpacing(10);
    settings->setColumnStretch(1, 1);
    m_timeFrameLabel = new QLabel(text("TimeFrameLabel"), m_settingsView);
    m_timeframePopupButton = new QComboBox(m_settingsView);
    m_timeframePopupButton->setObjectName(QStringLiteral("timeFrame"));
    m_timeframePopupButton->insertItem(EntireTimeFrameItem, text("EntireTimeFrame"));
    m_timeframePopupButton->insertItem(CustomTimeFrameItem, text("CustomTimeFrame"));
    settings->addWidget(m_timeFrameLabel, 0, 0, Qt::AlignRight);
    settings->addWidget(m_timeframePopupButton, 0, 1);
    auto* dates = new QHBoxLayout;
    m_timeFrameFromDateLabel = new QLabel(text("FromDateLabel"), m_settingsView);
    m_fromDatePicker = new appkit::DatePicker(m_settingsView);
    m_fromDatePicker->setObjectName(QStringLiteral("fromDate"));
    m_timeFrameToDateLabel = new QLabel(text("ToDateLabel"), m_settingsView);
    m_toDatePicker = new appkit::DatePicker(m_settingsView);
    m_toDatePicker->setObjectName(QStringLiteral("toDate"));
    dates->addWidget(m_timeFrameFromDateLabel);
    dates->addWidget(m_fromDatePicker, 1);
    dates->addWidget(m_timeFrameToDateLabel);
    dates->addWidget(m_toDatePicker, 1);
    settings->addLayout(dates, 1, 1);
    addSettings(*settings, 2);
    m_settingsView->setFixedWidth(viewWidth);
    m_settingsView->resize(viewWidth, settings->sizeHint().height());

    m_progressView = new QWidget(root);
    m_progressView->setObjectName(QStringLiteral("progress"));
    auto* progress = new QVBoxLayout(m_progressView);
    progress->setContentsMargins(margin, margin, margin, margin);
    m_progressLabel = new QLabel(m_progressView);
    m_progressIndicator = new QProgressBar(m_progressView);
    m_progressIndicator->setRange(0, progressMaximum);
    m_progressIndicator->setTextVisible(false);
    progress->addWidget(m_progressLabel);
    progress->addWidget(m_progressIndicator);
    m_progressView->setFixedWidth(viewWidth);
    m_progressView->resize(viewWidth, progress->sizeHint().height());
    m_progressView->hide();
    m_settingsView->hide();

    m_buttons = PasswordSheetParts::makeButtonBar(text("OK"), text("Cancel"), [this] { ok(); }, [this] { cancel(); });
    m_buttons.bar->resize(viewWidth, m_buttons.bar->height());
    setBarView(m_buttons.bar);

    connect(m_timeframePopupButton, &QComboBox::activated, this, [this] { timeframePopupChanged(); });
    connect(m_fromDatePicker, &QDateEdit::dateChanged, this, [this] { timeFrameFromDateChanged(); });
    connect(m_toDatePicker, &QDateEdit::dateChanged, this, [this] { timeFrameToDateChanged(); });
    return root;
}

void PeriodExportSheetController::viewDidLoad()
{
    m_awaked = true;
    m_progressLabelTemplate = text("ProgressLabel");
    m_progressLabel->setText(text("InitalProgressLabel"));
    changeView(m_settingsView);
    const QVariant type = m_configuration->value(lastTimeFrameTypeKey);
    const bool custom = type.typeId() == QMetaType::QString && type.toString() == customTimeFrame;
    m_timeframePopupButton->setCurrentIndex(custom ? CustomTimeFrameItem : EntireTimeFrameItem);
    timeframePopupChanged();
}

QPushButton* PeriodExportSheetController::okButton() const
{
    return m_buttons.okButton;
}

QPushButton* PeriodExportSheetController::cancelButton() const
{
    return m_buttons.cancelButton;
}

double PeriodExportSheetController::progressValue() const
{
    return m_progressIndicator ? double(m_progressIndicator->value()) / progressMaximum : 0;
}

QDateTime PeriodExportSheetController::dayOfPicker(const appkit::DatePicker* picker)
{
    const QDate date = picker->date();
    return DateAdditions::dateWithYear(date.year(), date.month(), date.day());
}

void PeriodExportSheetController::showDay(appkit::DatePicker* picker, const QDateTime& day)
{
    // Showing a day is no choice of the user's: nothing is stored for it.
    const QSignalBlocker blocker(picker);
    picker->setDate(day.toUTC().date());
}

void PeriodExportSheetController::timeframePopupChanged()
{
    if (!m_timeframePopupButton)
        return;
    const bool custom = m_timeframePopupButton->currentIndex() == CustomTimeFrameItem;
    m_configuration->setValue(custom ? customTimeFrame : entireTimeFrame, lastTimeFrameTypeKey);
    m_fromDatePicker->setEnabled(custom);
    m_toDatePicker->setEnabled(custom);
    const auto stored = [this](const QString& key) {
        const QVariant value = m_configuration->value(key);
        return value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid() ? value.toDateTime() : QDateTime();
    };
    QDateTime from = custom ? stored(lastCustomFromDateKey) : QDateTime();
    QDateTime to = custom ? stored(lastCustomToDateKey) : QDateTime();
    showDay(m_fromDatePicker, from.isValid() ? from : fetchFirstDateAscending(true));
    showDay(m_toDatePicker, to.isValid() ? to : fetchFirstDateAscending(false));
}

void PeriodExportSheetController::timeFrameFromDateChanged()
{
    m_configuration->setValue(dayOfPicker(m_fromDatePicker), lastCustomFromDateKey);
}

void PeriodExportSheetController::timeFrameToDateChanged()
{
    m_configuration->setValue(dayOfPicker(m_toDatePicker), lastCustomToDateKey);
}

QDateTime PeriodExportSheetController::fetchFirstDateAscending(bool ascending)
{
    store::Context* context = m_diary ? m_diary->managedObjectContext() : nullptr;
    foundation::Error error;
    if (context) {
        store::FetchRequest request;
        request.entity = Day::staticEntityClass().entityIn(context);
        request.sortDescriptors = {{QStringLiteral("date"), ascending}};
        request.fetchLimit = 1;
        request.includesSubentities = false;
        if (const std::optional<QList<store::ManagedObject*>> days = context->execute(request, &error)) {
            if (!days->isEmpty())
                return static_cast<Day*>(days->first())->date();
            return DateAdditions::currentDiaryDateWithZeroTime();
        }
    } else {
        error = ErrorAdditions::errorWithDescription(QStringLiteral("The diary is not loaded."));
    }
    ErrorAdditions::logRecursiveDescriptionForObject(error, *this);
    if (m_settingsView && m_settingsView->window())
        AlertSheet::beginSheetWithMessage(ErrorAdditions::recursiveDescription(error, true, true), m_settingsView->window());
    return DateAdditions::currentDiaryDateWithZeroTime();
}

void PeriodExportSheetController::ok()
{
    if (m_savePanel || m_currentView != m_settingsView || !view())
        return;
    const QString extension = fileExtension();
    // Over the sheet, as the sheets of the program are; it does not ask about a file it
    // replaces, since the export replaces it only once the new one is complete.
    m_savePanel = new PackageFileDialog(view()->window(), extension);
    m_savePanel->setAttribute(Qt::WA_DeleteOnClose);
    m_savePanel->setWindowModality(Qt::WindowModal);
    m_savePanel->setAcceptMode(QFileDialog::AcceptSave);
    m_savePanel->setFileMode(QFileDialog::AnyFile);
    m_savePanel->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    m_savePanel->setWindowTitle(text("SavePanelMessage"));
    m_savePanel->setLabelText(QFileDialog::LookIn, text("SavePanelMessage"));
    m_savePanel->setNameFilter(QStringLiteral("*.") + extension);
    m_savePanel->setDefaultSuffix(extension);
    m_savePanel->setDirectory(QDir::homePath());
    m_savePanel->selectFile(foundation::format(QStringLiteral("%@.%@"), defaultFileName(), extension));
    QPointer<PeriodExportSheetController> self = this;
    QPointer<QFileDialog> panel = m_savePanel;
    connect(m_savePanel, &QFileDialog::finished, this, [self, panel](int result) {
        if (self && panel)
            self->savePanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles().value(0));
    });
    m_savePanel->open();
}

void PeriodExportSheetController::savePanelDidEnd(int returnCode, const QString& path)
{
    if (m_savePanel) {
        m_savePanel->disconnect(this);
        m_savePanel = nullptr;
    }
    if (returnCode != 1 || path.isEmpty() || m_currentView != m_settingsView)
        return;
    QString target = path;
    const QString suffix = QLatin1Char('.') + fileExtension();
    if (!target.endsWith(suffix))
        target += suffix;
    m_buttons.okButton->setEnabled(false);
    changeView(m_progressView);
    QDateTime from;
    QDateTime to;
    if (m_timeframePopupButton->currentIndex() == CustomTimeFrameItem) {
        from = dayOfPicker(m_fromDatePicker);
        to = dayOfPicker(m_toDatePicker);
    }
    startRun(target, from, to);
}

void PeriodExportSheetController::runProceeded(double fraction, const QDateTime& date)
{
    if (date.isValid() && date != m_currentDate) {
        m_currentDate = date;
        m_progressLabel->setText(foundation::format(m_progressLabelTemplate, QLocale().toString(date.toUTC().date(), QLocale::ShortFormat)));
    }
    m_progressIndicator->setValue(int(qBound(0.0, fraction, 1.0) * progressMaximum + 0.5));
}

void PeriodExportSheetController::runSucceeded()
{
    closeLater(1);
}

void PeriodExportSheetController::runFailed(const foundation::Error& error)
{
    const QString message = m_currentDate.isValid()
        ? foundation::format(text("ExportErrorAtDate"), QLocale().toString(m_currentDate.toUTC().date(), QLocale::ShortFormat))
        : text("ExportError");
    log(QStringLiteral("%@: %@"), message, ErrorAdditions::recursiveDescription(error, true, false));
    AlertSheet* alert = ErrorAlert::alertWithErrorInformation(error, message);
    QPointer<PeriodExportSheetController> self = this;
    alert->addOKButton([self](AlertSheet&) {
        // What the export wrote is gone already.
        if (self)
            self->closeLater(0);
    });
    alert->beginSheetModalForWindow(view()->window());
}

void PeriodExportSheetController::cancel()
{
    if (m_currentView == m_settingsView) {
        closeLater(0);
    } else if (m_currentView == m_progressView) {
        cancelRun();
        closeLater(0);
    }
}

void PeriodExportSheetController::closeLater(int returnCode)
{
    // The export that reports its end is still in its own call: the sheet, which owns it, goes
    // at the next turn.
    if (m_closing)
        return;
    m_closing = true;
    QPointer<PeriodExportSheetController> self = this;
    QTimer::singleShot(0, this, [self, returnCode] {
        if (self)
            self->closeSheet(returnCode);
    });
}

void PeriodExportSheetController::changeView(QWidget* view)
{
    if (m_currentView)
        m_currentView->hide();
    m_currentView = view;
    view->move(0, 0);
    view->show();
    this->view()->resize(view->size());
}

void PeriodExportSheetController::dispose()
{
    if (m_savePanel) {
        m_savePanel->disconnect(this);
        m_savePanel->reject();
        m_savePanel = nullptr;
    }
    if (m_awaked) {
        m_awaked = false;
        DisposeCenter::sharedCenter().disposeRef(&m_buttons.layoutManager);
    }
    DisposeCenter::sharedCenter().disposeRef(&m_configuration);
    SheetViewController::dispose();
}
