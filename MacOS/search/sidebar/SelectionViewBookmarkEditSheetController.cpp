#include "SelectionViewBookmarkEditSheetController.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Bookmark.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/controls/NotAcceptingEscapeDatePicker.h"
#include "MacOS/shell/password/PasswordSheetParts.h"

SelectionViewBookmarkEditSheetController::SelectionViewBookmarkEditSheetController(Bookmark* bookmark, QObject* parent)
    : ConfirmingSheetController(parent)
    , m_bookmark(bookmark)
{
    setNibName(QStringLiteral("SelectionViewBookmarkEditSheetController"));
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("title")));
}

SelectionViewBookmarkEditSheetController::~SelectionViewBookmarkEditSheetController() = default;

QWidget* SelectionViewBookmarkEditSheetController::loadView()
{
    using namespace PasswordSheetParts;
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->setObjectName(nibName());
    makeRowLabel(view, margin, text("TitleLabel"));
    m_textField = new QLineEdit(view);
    m_textField->setObjectName(QStringLiteral("titleTextField"));
    m_textField->setGeometry(rowFieldFrame(margin));
    const int dateTop = margin + rowHeight + rowGap;
    makeRowLabel(view, dateTop, text("DateLabel"));
    m_datePicker = new NotAcceptingEscapeDatePicker(view);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setGeometry(rowFieldFrame(dateTop));
    view->resize(sheetWidth, dateTop + rowHeight + margin);
    ConfirmingSheetController::makeButtonBar(text("OK"), text("Cancel"));
    return view;
}

void SelectionViewBookmarkEditSheetController::viewDidLoad()
{
    if (!m_bookmark)
        return;
    if (!m_bookmark->title().isNull())
        m_textField->setText(m_bookmark->title());
    m_datePicker->setDate(m_bookmark->date().toUTC().date());
    m_textField->setFocus();
}

void SelectionViewBookmarkEditSheetController::apply()
{
    if (!m_bookmark || !m_textField || !m_datePicker)
        return;
    m_bookmark->setTitle(m_textField->text());
    const QDate date = m_datePicker->date();
    m_bookmark->setDate(DateAdditions::dateWithYear(date.year(), date.month(), date.day()));
}
