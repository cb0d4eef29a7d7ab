#include "ImportSheetController.h"

#include "ErrorAlert.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/KeyEquivalent.h"
#include "platform/foundation/StringFormat.h"

#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int viewWidth = 460;
constexpr int margin = 20;
constexpr int progressMaximum = 1000;

QString mediumDate(const QDateTime& date)
{
    return QLocale().toString(date.toUTC().date(), QLocale::ShortFormat);
}

} // namespace

ImportSheetController::ImportSheetController(Diary* diary, const QString& path, QObject* parent)
    : SheetViewController(parent)
    , m_diary(diary)
    , m_path(path)
    , m_importStream(std::make_unique<FileImportStream>(path))
{
    setNibName(QStringLiteral("ImportSheet"));
    setTitle(text("SheetTitle"));
    ImporterDelegate* delegate = this;
    m_importer = std::make_unique<Importer>(diary, m_importStream.get(), delegate);
}

ImportSheetController::~ImportSheetController()
{
    if (m_importer)
        m_importer->cancel();
}

QString ImportSheetController::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

QWidget* ImportSheetController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(margin, margin, margin, margin);
    m_progressLabel = new QLabel(view);
    m_progressIndicator = new QProgressBar(view);
    m_progressIndicator->setRange(0, progressMaximum);
    m_progressIndicator->setTextVisible(false);
    m_failedDaysLabel = new QLabel(view);
    m_failedDaysLabel->setObjectName(QStringLiteral("failedDays"));
    layout->addWidget(m_progressLabel);
    layout->addWidget(m_progressIndicator);
    layout->addWidget(m_failedDaysLabel);
    view->setFixedWidth(viewWidth);
    view->resize(viewWidth, layout->sizeHint().height());
    m_failedDaysLabel->hide();

    // The bar's only button is Cancel, at the right.
    m_buttons = PasswordSheetParts::makeButtonBar(text("Cancel"), QString(), [this] { cancel(); }, [] {});
    m_buttons.cancelButton->hide();
    m_buttons.okButton->setObjectName(QStringLiteral("cancel"));
    m_buttons.okButton->setDefault(false);
    appkit::setKeyEquivalent(m_buttons.okButton, QKeySequence(Qt::Key_Escape));
    m_buttons.bar->resize(viewWidth, m_buttons.bar->height());
    setBarView(m_buttons.bar);
    return view;
}

void ImportSheetController::viewDidLoad()
{
    m_awaked = true;
    m_progressLabelTemplate = text("ProgressLabel");
    m_progressLabel->setText(text("InitalProgressLabel"));
    m_failedDaysStringFormat = text("FailedDaysLabel");
    // Once the sheet is on screen: the import may answer at once.
    QPointer<ImportSheetController> self = this;
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_importer && !self->m_closing)
            self->m_importer->beginImport();
    });
}

QPushButton* ImportSheetController::cancelButton() const
{
    return m_buttons.okButton;
}

double ImportSheetController::progressValue() const
{
    return m_progressIndicator ? double(m_progressIndicator->value()) / progressMaximum : 0;
}

void ImportSheetController::importerProceeded(Importer&, double fraction, const QDateTime& date)
{
    if (date.isValid() && date != m_currentDate) {
        m_currentDate = date;
        m_progressLabel->setText(foundation::format(m_progressLabelTemplate, mediumDate(date)));
    }
    m_progressIndicator->setValue(int(qBound(0.0, fraction, 1.0) * progressMaximum + 0.5));
}

void ImportSheetController::importerEncounteredErrorForDay(Importer&, const ImportedDayPointer& day)
{
    m_errorDays.append(day);
    m_failedDaysLabel->setText(foundation::format(m_failedDaysStringFormat, qint64(m_errorDays.size())));
    m_failedDaysLabel->show();
}

void ImportSheetController::importerCompleted(Importer&)
{
    closeLater(1);
}

void ImportSheetController::importerFailed(Importer&, const foundation::Error& error)
{
    const QString message = m_currentDate.isValid() ? foundation::format(text("ImportErrorAtDate"), mediumDate(m_currentDate)) : text("ImportError");
    log(QStringLiteral("%@: %@"), message, ErrorAdditions::recursiveDescription(error, true, false));
    AlertSheet* alert = ErrorAlert::alertWithErrorInformation(error, message);
    QPointer<ImportSheetController> self = this;
    alert->addOKButton([self](AlertSheet&) {
        if (self)
            self->closeLater(0);
    });
    alert->beginSheetModalForWindow(view()->window());
}

void ImportSheetController::cancel()
{
    if (m_importer)
        m_importer->cancel();
    closeLater(0);
}

void ImportSheetController::closeLater(int returnCode)
{
    // The import that reports its end is still in its own call: the sheet, which owns it, goes
    // at the next turn.
    if (m_closing)
        return;
    m_closing = true;
    QPointer<ImportSheetController> self = this;
    QTimer::singleShot(0, this, [self, returnCode] {
        if (self)
            self->closeSheet(returnCode);
    });
}

void ImportSheetController::dispose()
{
    if (m_importer)
        m_importer->cancel();
    // Failed days that nobody took along go with their temporary copies.
    m_errorDays.clear();
    m_importer.reset();
    m_importStream.reset();
    if (m_awaked) {
        m_awaked = false;
        DisposeCenter::sharedCenter().disposeRef(&m_buttons.layoutManager);
    }
    SheetViewController::dispose();
}
