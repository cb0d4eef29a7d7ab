#include "EnterDateSheetController.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/password/PasswordSheetParts.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

const QString dateKey = QStringLiteral("Date");

} // namespace

EnterDateSheetController::EnterDateSheetController(QObject* parent)
    : ConfirmingSheetController(parent)
{
    setNibName(QStringLiteral("EnterDateSheet"));
}

EnterDateSheetController::~EnterDateSheetController() = default;

bool EnterDateSheetController::initWithDiary(Diary* diary)
{
    m_diary = diary;
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("title")));
    return diary != nullptr;
}

QWidget* EnterDateSheetController::loadView()
{
    using namespace PasswordSheetParts;
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->resize(sheetWidth, 2 * margin + rowHeight);
    m_descriptionTextField = new AutoWidthTextField(view, QRect(margin, margin + 3, labelWidth, rowHeight - 6));
    m_descriptionTextField->setStringValue(text("description"));
    m_datePicker = new EnterDateSheetNotAcceptingAscapeDatePicker(view);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setGeometry(rowFieldFrame(margin));
    // The bar keeps the cancel button's right edge at the select button's left edge.
    ConfirmingSheetController::makeButtonBar(text("select"), text("cancel"));
    return view;
}

void EnterDateSheetController::viewDidLoad()
{
    m_awaked = true;
    m_appConfig = std::make_unique<ConfigurationNode>(appConfigurationKey);
    // A longer description widens the sheet rather than being cut.
    m_descriptionTextField->setInitialWidthIsMinimumWidth(true);
    m_descriptionTextField->setResizeSuperView(true);
    const QVariant last = m_appConfig->value(lastSelectedDateKey);
    const QDateTime shown = last.typeId() == QMetaType::QDateTime && last.toDateTime().isValid() ? last.toDateTime()
                                                                                                 : DateAdditions::currentDiaryDateWithZeroTime();
    m_datePicker->setDate(shown.toUTC().date());
    m_datePicker->setFocus();
}

QDateTime EnterDateSheetController::pickedDate() const
{
    const QDate date = m_datePicker ? m_datePicker->date() : QDate();
    return DateAdditions::dateWithYear(date.year(), date.month(), date.day());
}

void EnterDateSheetController::apply()
{
    const QDateTime date = pickedDate();
    if (m_appConfig)
        m_appConfig->setValue(date, lastSelectedDateKey);
    foundation::NotificationCenter::defaultCenter().post(selectDateNotificationName, m_diary, {{dateKey, date}});
}

void EnterDateSheetController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        DisposeCenter::sharedCenter().disposeRef(&m_appConfig);
    }
    ConfirmingSheetController::dispose();
}
