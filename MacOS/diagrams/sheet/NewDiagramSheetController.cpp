#include "NewDiagramSheetController.h"

#include "DiagramChoices.h"

#include "MacOS/diagrams/DiagramNotifications.h"

#include "Core/dates/DateAdditions.h"
#include "Core/images/ImageSizeHelper.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/NotAcceptingEscapeDatePicker.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutConstrain.h"
#include "MacOS/shell/password/PasswordSheetParts.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/ErrorPresentation.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/Context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

// The rows of the form, from the top.
constexpr int margin = 20;
constexpr int rowHeight = 24;
constexpr int rowPitch = 34;
constexpr int wideControlWidth = 320;
constexpr int periodPopupWidth = 150;
constexpr int splitPopupWidth = 130;
// Between the period pop-up and the date controls beside it.
constexpr int controlGap = 8;
constexpr QSize dataIconSize(15, 15);

int rowTop(int row)
{
    return margin + row * rowPitch;
}

// The types in the order the type pop-up lists them.
constexpr std::array<qint64, 6> typesInMenuOrder{Diagram::Bar, Diagram::Cloud, Diagram::Flow, Diagram::Lines, Diagram::Pie, Diagram::Timeline};

// A calendar day as a diary date.
QDateTime diaryDay(const QDate& date)
{
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

// The same month and day in another year; the 29th of February becomes the 28th where the year
// has no leap day.
QDate inYear(const QDate& date, int year)
{
    const QDate first(year, date.month(), 1);
    return QDate(year, date.month(), std::min(date.day(), first.daysInMonth()));
}

QDate firstOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate lastDayOfPeriod(const QDate& first, int years, int months)
{
    return first.addYears(years).addMonths(months).addDays(-1);
}

void setDateQuietly(QDateEdit* picker, const QDate& date)
{
    if (!picker || !date.isValid())
        return;
    const QSignalBlocker quiet(picker);
    picker->setDate(date);
}

} // namespace

NewDiagramSheetController::NewDiagramSheetController(Diary* diary, Diagram* diagram, QObject* parent)
    : SheetViewController(parent)
    , m_diary(diary)
    , m_diagram(diagram)
{
    setNibName(QStringLiteral("NewDiagramWindow"));
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("title")));
}

NewDiagramSheetController::NewDiagramSheetController()
    : NewDiagramSheetController(nullptr, nullptr)
{
}

NewDiagramSheetController::~NewDiagramSheetController() = default;

bool NewDiagramSheetController::initWithDiary(Diary* diary, Diagram* diagram)
{
    if (isViewLoaded())
        return false;
    m_diary = diary;
    m_diagram = diagram;
    return true;
}

NewDiagramSheetController* NewDiagramSheetController::beginSheet(Diary* diary, Diagram* diagram, QWidget* window, Ended ended)
{
    auto* sheet = new NewDiagramSheetController(diary, diagram);
    SheetManager::currentSheetManager().beginSheet(sheet, window, [ended = std::move(ended)](SheetViewController* controller, int returnCode, void*) {
        auto* diagramSheet = qobject_cast<NewDiagramSheetController*>(controller);
        if (ended)
            ended(diagramSheet ? diagramSheet->diagram() : nullptr, returnCode);
    });
    return sheet;
}

Diagram* NewDiagramSheetController::diagram() const
{
    return m_insertedByOk && !m_accepted ? nullptr : m_diagram;
}

QWidget* NewDiagramSheetController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    makeControls(view);
    PasswordSheetParts::ButtonBar buttons = PasswordSheetParts::makeButtonBar(
        LocalizationAdditions::localizedStringForKey(this, QStringLiteral("OK")), LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Cancel")),
        [this] { ok(); }, [this] { cancel(); });
    m_okButton = buttons.okButton;
    m_cancelButton = buttons.cancelButton;
    m_layoutManager = std::move(buttons.layoutManager);
    setBarView(buttons.bar);
    return view;
}

void NewDiagramSheetController::makeControls(QWidget* view)
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto rowLabel = [&](const char* key, int row) {
        auto* label = new QLabel(text(key), view);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->move(margin, rowTop(row));
        m_rowLabels.append(label);
    };
    auto picker = [](QWidget* parent) {
        auto* made = new NewDiagramWindowNotAcceptingEscapeDatePicker(parent);
        made->setCalendarPopup(true);
        made->setMinimumDate(QDate(1, 1, 1));
        return made;
    };
    rowLabel("CategoryLabel", 0);
    rowLabel("StyleLabel", 1);
    rowLabel("TimeFrameLabel", 3);
    rowLabel("TitleLabel", 5);

    m_dataTypePopUpButton = new appkit::PopUpButton(view);
    m_dataTypePopUpButton->setGeometry(0, rowTop(0), wideControlWidth, rowHeight);
    m_diagramPopUpButton = new appkit::PopUpButton(view);
    m_diagramPopUpButton->setGeometry(0, rowTop(1), wideControlWidth, rowHeight);

    m_seperateByTimeUnitsButton = new QCheckBox(text("SeparateByTimeUnits"), view);
    m_seperateByTimeUnitsButton->move(0, rowTop(2));
    m_seperateByTimeUnitsPopUpButton = new appkit::PopUpButton(view);
    m_seperateByTimeUnitsPopUpButton->setGeometry(0, rowTop(2), splitPopupWidth, rowHeight);

    m_periodTypePopUpButton = new appkit::PopUpButton(view);
    m_periodTypePopUpButton->setGeometry(0, rowTop(3), periodPopupWidth, rowHeight);
    m_periodDatePicker = picker(view);
    m_periodDatePicker->setGeometry(0, rowTop(3), 100, rowHeight);
    m_periodDateYearTextField = new QSpinBox(view);
    m_periodDateYearTextField->setGeometry(0, rowTop(3), 100, rowHeight);
    m_periodDateYearTextField->setRange(1, 9999);
    m_periodDateYearTextField->setGroupSeparatorShown(false);

    m_periodCustomRangeView = new QWidget(view);
    m_periodCustomRangeView->setGeometry(0, rowTop(4), wideControlWidth, rowHeight);
    auto* rangeRow = new QHBoxLayout(m_periodCustomRangeView);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    m_periodCustomDatePickerFrom = picker(m_periodCustomRangeView);
    m_periodCustomDatePickerTo = picker(m_periodCustomRangeView);
    rangeRow->addWidget(m_periodCustomDatePickerFrom, 1);
    rangeRow->addWidget(new QLabel(text("CustomRangeTo"), m_periodCustomRangeView));
    rangeRow->addWidget(m_periodCustomDatePickerTo, 1);

    m_periodRangeResultView = new QWidget(view);
    m_periodRangeResultView->setGeometry(0, rowTop(4), wideControlWidth, rowHeight);
    auto* resultRow = new QHBoxLayout(m_periodRangeResultView);
    resultRow->setContentsMargins(0, 0, 0, 0);
    m_periodResultTextField = new QLabel(text("PeriodResult"), m_periodRangeResultView);
    resultRow->addWidget(m_periodResultTextField);

    m_titleTextField = new QLineEdit(view);
    m_titleTextField->setGeometry(0, rowTop(5), wideControlWidth, rowHeight);
    m_titleTextField->setPlaceholderText(text("TitlePlaceholder"));

    // The pop-ups act on what the user chooses; the sheet's own selections stay quiet.
    connect(m_dataTypePopUpButton, &QComboBox::activated, this, &NewDiagramSheetController::dataTypeChanged);
    connect(m_diagramPopUpButton, &QComboBox::activated, this, &NewDiagramSheetController::diagramChanged);
    connect(m_periodTypePopUpButton, &QComboBox::activated, this, &NewDiagramSheetController::periodTypeChanged);
    connect(m_periodDateYearTextField, &QSpinBox::valueChanged, this, &NewDiagramSheetController::controlTextDidChange);
    connect(m_periodDatePicker, &QDateEdit::dateChanged, this, &NewDiagramSheetController::periodDatePicked);
}

void NewDiagramSheetController::fillPopups()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    for (qint64 data = Diagram::Topics; data <= Diagram::CameraImages; ++data) {
        const QImage icon = Diagram::imageForData(data);
        const QSizeF fitted = ImageSizeHelper::proportionallyScaleSize(icon.size(), dataIconSize);
        m_dataTypePopUpButton->addItemWithTag(Diagram::stringForData(data), data,
                                              icon.isNull() ? QImage() : icon.scaled(fitted.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    m_dataTypePopUpButton->setIconSize(dataIconSize);
    for (const qint64 type : typesInMenuOrder)
        m_diagramPopUpButton->addItemWithTag(Diagram::stringForType(type), type);
    m_diagramPopUpButton->selectItemWithTag(Diagram::Bar);

    m_periodTypePopUpButton->addItemWithTag(text("PeriodWholeDiary"), Diagram::PeriodWholeDiary);
    m_periodTypePopUpButton->addItemWithTag(text("PeriodYear"), Diagram::PeriodYear);
    m_periodTypePopUpButton->addItemWithTag(text("PeriodMonth"), Diagram::PeriodMonth);
    m_periodTypePopUpButton->addItemWithTag(text("PeriodDay"), Diagram::PeriodDay);
    m_periodTypePopUpButton->addItemWithTag(text("PeriodCustomRange"), Diagram::PeriodCustomRange);

    m_seperateByTimeUnitsPopUpButton->addItemWithTag(text("SplitYears"), Diagram::SplitYear);
    m_seperateByTimeUnitsPopUpButton->addItemWithTag(text("SplitQuarters"), Diagram::SplitQuarter);
    m_seperateByTimeUnitsPopUpButton->addItemWithTag(text("SplitMonths"), Diagram::SplitMonth);
    m_seperateByTimeUnitsPopUpButton->addItemWithTag(text("SplitWeeks"), Diagram::SplitWeek);
    m_seperateByTimeUnitsPopUpButton->addItemWithTag(text("SplitDays"), Diagram::SplitDay);
    m_seperateByTimeUnitsPopUpButton->selectItemWithTag(Diagram::SplitMonth);
}

void NewDiagramSheetController::viewDidLoad()
{
    QWidget* form = view();
    fillPopups();
    const QDate today = DateAdditions::currentDiaryDate().date();
    for (QDateEdit* picker : {m_periodDatePicker.data(), m_periodCustomDatePickerFrom.data(), m_periodCustomDatePickerTo.data()})
        setDateQuietly(picker, today);
    {
        const QSignalBlocker quiet(m_periodDateYearTextField);
        m_periodDateYearTextField->setValue(today.year());
    }
    if (m_diagram)
        showDiagram();
    m_peroidResultStringFormat = m_periodResultTextField->text();
    layOut(form);
    m_awaked = true;
    updateControls();
}

void NewDiagramSheetController::showDiagram()
{
    if (const std::optional<qint64> data = m_diagram->data())
        m_dataTypePopUpButton->selectItemWithTag(*data);
    if (const std::optional<qint64> type = m_diagram->type())
        m_diagramPopUpButton->selectItemWithTag(*type);
    if (const std::optional<qint64> periodType = m_diagram->periodType())
        m_periodTypePopUpButton->selectItemWithTag(*periodType);

    const std::optional<qint64> shownPeriod = selectedPeriodType();
    const QDate today = DateAdditions::currentDiaryDate().date();
    const QDate start = m_diagram->periodStartDate().date();
    QDate picked;
    QDate from;
    QDate to;
    switch (shownPeriod.value_or(-1)) {
    case Diagram::PeriodWholeDiary:
        picked = from = to = today;
        break;
    case Diagram::PeriodYear:
    case Diagram::PeriodMonth:
    case Diagram::PeriodDay:
        picked = from = to = start;
        break;
    case Diagram::PeriodCustomRange:
        picked = from = start;
        to = m_diagram->periodEndDate().date();
        break;
    default:
        break;
    }
    setDateQuietly(m_periodDatePicker, picked);
    setDateQuietly(m_periodCustomDatePickerFrom, from);
    setDateQuietly(m_periodCustomDatePickerTo, to);
    if (picked.isValid()) {
        const QSignalBlocker quiet(m_periodDateYearTextField);
        m_periodDateYearTextField->setValue(picked.year());
    }

    const QString title = m_diagram->title();
    if (!title.isNull())
        m_titleTextField->setText(title);
    const std::optional<qint64> splitUnit = m_diagram->splitUnit();
    m_seperateByTimeUnitsButton->setChecked(splitUnit.has_value());
    if (splitUnit)
        m_seperateByTimeUnitsPopUpButton->selectItemWithTag(*splitUnit);
}

void NewDiagramSheetController::layOut(QWidget* form)
{
    int widest = 0;
    for (QLabel* label : std::as_const(m_rowLabels)) {
        label->adjustSize();
        widest = std::max(widest, label->width());
    }
    QList<QWidget*> labels;
    for (QLabel* label : std::as_const(m_rowLabels)) {
        label->resize(widest + 20, rowHeight);
        labels.append(label);
    }
    m_seperateByTimeUnitsButton->adjustSize();
    m_seperateByTimeUnitsButton->resize(m_seperateByTimeUnitsButton->width(), rowHeight);

    // Edge codes: 0 left, 2 right (moving the view), 8 right and 10 left (stretching it).
    LayoutManager& layout = *m_layoutManager;
    for (QWidget* control : {static_cast<QWidget*>(m_dataTypePopUpButton), static_cast<QWidget*>(m_diagramPopUpButton),
                             static_cast<QWidget*>(m_periodTypePopUpButton), m_periodRangeResultView.data(), m_periodCustomRangeView.data(),
                             static_cast<QWidget*>(m_titleTextField)})
        layout.addConstrain(LayoutConstrain::constrain(control, 0, labels, 2, 10));
    layout.addConstrain(LayoutConstrain::constrain(m_seperateByTimeUnitsPopUpButton, 2, m_diagramPopUpButton, 2));
    layout.addConstrain(LayoutConstrain::constrain(m_seperateByTimeUnitsButton, 2, m_seperateByTimeUnitsPopUpButton, 0, -10));
    // Right edges first, so that no frame is ever narrower than nothing.
    for (QWidget* dateControl : {static_cast<QWidget*>(m_periodDateYearTextField), static_cast<QWidget*>(m_periodDatePicker)}) {
        layout.addConstrain(LayoutConstrain::constrain(dateControl, 8, m_diagramPopUpButton, 2));
        layout.addConstrain(LayoutConstrain::constrain(dateControl, 10, m_periodTypePopUpButton, 2, controlGap));
    }
    for (QWidget* spanning : {m_periodRangeResultView.data(), m_periodCustomRangeView.data()})
        layout.addConstrain(LayoutConstrain::constrain(spanning, 8, m_diagramPopUpButton, 2));
    form->resize(m_dataTypePopUpButton->geometry().right() + 1 + margin, m_titleTextField->geometry().bottom() + 1 + margin);
}

std::optional<qint64> NewDiagramSheetController::selectedPeriodType() const
{
    return m_periodTypePopUpButton ? m_periodTypePopUpButton->selectedTag() : std::nullopt;
}

void NewDiagramSheetController::dataTypeChanged()
{
    updateControls();
}

void NewDiagramSheetController::diagramChanged()
{
    updateControls();
}

void NewDiagramSheetController::periodTypeChanged()
{
    updateControls();
    for (QWidget* control : {static_cast<QWidget*>(m_periodDateYearTextField), static_cast<QWidget*>(m_periodDatePicker),
                             static_cast<QWidget*>(m_periodCustomDatePickerFrom)}) {
        if (control->isVisibleTo(view()) && control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void NewDiagramSheetController::updateControls()
{
    if (!m_awaked)
        return;
    updateTypesPopup();
    updateSeperateByTimeControls();
    updatePeriodControls();
}

void NewDiagramSheetController::updateTypesPopup()
{
    appkit::PopUpButton& types = *m_diagramPopUpButton;
    for (int index = 0; index < types.count(); ++index)
        types.setItemEnabled(index, false);
    if (const std::optional<qint64> data = m_dataTypePopUpButton->selectedTag()) {
        for (const qint64 type : DiagramChoices::typesForData(*data))
            types.setItemEnabled(types.indexOfItemWithTag(type), true);
    }
    if (types.currentIndex() >= 0 && !types.isItemEnabled(types.currentIndex()))
        types.clearSelection();
    if (types.currentIndex() < 0)
        types.setCurrentIndex(types.firstEnabledIndex());
}

void NewDiagramSheetController::updateSeperateByTimeControls()
{
    const std::optional<qint64> data = m_dataTypePopUpButton->selectedTag();
    const DiagramChoices::SplitControls split = DiagramChoices::splitControls(data.value_or(-1), m_diagramPopUpButton->selectedTag());
    m_seperateByTimeUnitsButton->setEnabled(split.checkBoxEnabled);
    if (split.checkBoxForcedOn)
        m_seperateByTimeUnitsButton->setChecked(*split.checkBoxForcedOn);
    m_seperateByTimeUnitsPopUpButton->setEnabled(split.popupEnabled);
}

std::optional<std::pair<QDate, QDate>> NewDiagramSheetController::resultPeriod(qint64 periodType) const
{
    const QDate picked = m_periodDatePicker->date();
    switch (periodType) {
    case Diagram::PeriodYear: {
        const QDate first(m_periodDateYearTextField->value(), 1, 1);
        return std::pair(first, lastDayOfPeriod(first, 1, 0));
    }
    case Diagram::PeriodMonth: {
        const QDate first = firstOfMonth(picked);
        return std::pair(first, lastDayOfPeriod(first, 0, 1));
    }
    case Diagram::PeriodDay:
        return std::pair(picked, picked);
    default:
        return std::nullopt;
    }
}

void NewDiagramSheetController::updatePeriodControls()
{
    const std::optional<qint64> periodType = selectedPeriodType();
    const std::optional<DiagramChoices::PeriodControls> controls = DiagramChoices::periodControls(periodType.value_or(-1));
    if (!controls)
        return;
    m_periodDatePicker->setVisible(controls->datePicker);
    m_periodDatePicker->setEnabled(controls->datePicker);
    // The month's picker names the month; the day's, the day.
    const QString pickerFormat = controls->datePickerShowsDays ? QLocale().dateFormat(QLocale::ShortFormat) : QStringLiteral("MMMM yyyy");
    if (m_periodDatePicker->displayFormat() != pickerFormat) {
        const QSignalBlocker quiet(m_periodDatePicker);
        m_periodDatePicker->setDisplayFormat(pickerFormat);
    }
    m_periodDateYearTextField->setVisible(controls->yearField);
    m_periodCustomRangeView->setVisible(controls->customRange);
    m_periodRangeResultView->setVisible(controls->resultLine);
    if (const std::optional<std::pair<QDate, QDate>> period = resultPeriod(periodType.value_or(-1))) {
        const QLocale locale;
        m_periodResultTextField->setText(foundation::format(m_peroidResultStringFormat, locale.toString(period->first, QLocale::ShortFormat),
                                                            locale.toString(period->second, QLocale::ShortFormat)));
    }
}

void NewDiagramSheetController::periodDatePicked(const QDate& date)
{
    if (!m_awaked || !date.isValid())
        return;
    // Once the picker has taken the date.
    QTimer::singleShot(0, this, &NewDiagramSheetController::updateControls);
    {
        const QSignalBlocker quiet(m_periodDateYearTextField);
        m_periodDateYearTextField->setValue(date.year());
    }
    const std::optional<qint64> periodType = selectedPeriodType();
    if (periodType == Diagram::PeriodDay) {
        setDateQuietly(m_periodCustomDatePickerFrom, date);
        setDateQuietly(m_periodCustomDatePickerTo, date);
    } else if (periodType == Diagram::PeriodMonth) {
        const QDate first = firstOfMonth(date);
        setDateQuietly(m_periodCustomDatePickerFrom, first);
        setDateQuietly(m_periodCustomDatePickerTo, lastDayOfPeriod(first, 0, 1));
    }
}

void NewDiagramSheetController::changeDate()
{
    const int year = m_periodDateYearTextField->value();
    setDateQuietly(m_periodDatePicker, inYear(m_periodDatePicker->date(), year));
    setDateQuietly(m_periodCustomDatePickerFrom, inYear(m_periodCustomDatePickerFrom->date(), year));
    setDateQuietly(m_periodCustomDatePickerTo, inYear(m_periodCustomDatePickerTo->date(), year + 1));
}

void NewDiagramSheetController::controlTextDidChange()
{
    if (!m_awaked)
        return;
    changeDate();
    updateControls();
}

DiagramSettings NewDiagramSheetController::chosenSettings() const
{
    DiagramSettings settings = DiagramSettings::of(*m_diagram);
    settings.data = m_dataTypePopUpButton->selectedTag();
    settings.type = m_diagramPopUpButton->selectedTag();
    settings.periodType = selectedPeriodType();
    const QDate picked = m_periodDatePicker->date();
    auto onlyStart = [&settings](const QDate& start) {
        settings.periodPastUnit.reset();
        settings.periodPastUnitCount.reset();
        settings.periodStartDate = diaryDay(start);
        settings.periodEndDate = QDateTime();
    };
    switch (settings.periodType.value_or(-1)) {
    case Diagram::PeriodWholeDiary:
        onlyStart(QDate());
        break;
    case Diagram::PeriodYear:
        onlyStart(QDate(m_periodDateYearTextField->value(), 1, 1));
        break;
    case Diagram::PeriodMonth:
        onlyStart(firstOfMonth(picked));
        break;
    case Diagram::PeriodDay:
        onlyStart(picked);
        break;
    case Diagram::PeriodCustomRange:
        onlyStart(m_periodCustomDatePickerFrom->date());
        settings.periodEndDate = diaryDay(m_periodCustomDatePickerTo->date());
        break;
    case Diagram::PeriodPastUnits:
        onlyStart(QDate());
        settings.periodPastUnit = 2;
        settings.periodPastUnitCount = 1;
        break;
    default:
        break;
    }
    if (m_seperateByTimeUnitsButton->isChecked())
        settings.splitUnit = m_seperateByTimeUnitsPopUpButton->selectedTag();
    else
        settings.splitUnit.reset();
    const QString title = m_titleTextField->text().trimmed();
    settings.title = title.isEmpty() ? QString() : title;
    return settings;
}

void NewDiagramSheetController::ok()
{
    store::Context* context = m_diary ? m_diary->managedObjectContext() : nullptr;
    if (!context) {
        closeSheet();
        return;
    }
    if (selectedPeriodType() == Diagram::PeriodCustomRange && m_periodCustomDatePickerFrom->date() > m_periodCustomDatePickerTo->date()) {
        AlertSheet::beginSheetWithMessage(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("WrongDateOrder")), view()->window());
        return;
    }
    if (!m_diagram) {
        m_diagram = Diagram::insert(context);
        m_insertedByOk = true;
    } else if (!m_insertedByOk && !m_settingsBeforeOk) {
        m_settingsBeforeOk = DiagramSettings::of(*m_diagram);
    }
    chosenSettings().applyTo(*m_diagram);
    if (!m_diagram->diary())
        m_diagram->setDiary(m_diary);

    foundation::Error validationError;
    if (!m_diagram->validateForInsert(&validationError)) {
        error(QStringLiteral("error %@"), validationError);
        appkit::presentErrorSheet(validationError, view()->window());
        return;
    }
    m_accepted = true;
    m_settingsBeforeOk.reset();
    foundation::NotificationCenter::defaultCenter().post(DiagramChangedNotification, m_diagram);
    closeSheet(okCode);
}

void NewDiagramSheetController::cancel()
{
    discardUnacceptedChanges();
    closeSheet(cancelCode);
}

void NewDiagramSheetController::discardUnacceptedChanges()
{
    if (m_accepted || !m_diagram)
        return;
    if (m_insertedByOk) {
        // An invalid diagram left in the context would make every later save fail.
        if (store::Context* context = m_diagram->managedObjectContext())
            context->deleteObject(m_diagram);
        m_diagram = nullptr;
        m_insertedByOk = false;
    } else if (m_settingsBeforeOk) {
        m_settingsBeforeOk->applyTo(*m_diagram);
        m_settingsBeforeOk.reset();
    }
}

void NewDiagramSheetController::dispose()
{
    // A sheet that ended otherwise than by its buttons takes back a refused OK too.
    discardUnacceptedChanges();
    if (m_awaked) {
        m_awaked = false;
        DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    }
    SheetViewController::dispose();
}
