#include "ElementErrorViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/foundation/AtomicFile.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int initialWidth = 400;
constexpr int margin = 10;

} // namespace

ElementErrorViewController::ElementErrorViewController(const foundation::Exception& exception, QObject* parent)
    : appkit::ViewController(parent)
    , m_exception(exception)
{
    setNibName(QStringLiteral("ElementErrorView"));
}

ElementErrorViewController::~ElementErrorViewController() = default;

QWidget* ElementErrorViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    m_showDetailsButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ShowDetails")), view);
    m_showDetailsButton->adjustSize();
    connect(m_showDetailsButton, &QPushButton::clicked, this, &ElementErrorViewController::save);
    const QRect textFrame(margin, margin, initialWidth - 3 * margin - m_showDetailsButton->width(), m_showDetailsButton->height());
    m_textField = new AutoHeightTextField(view, textFrame);
    // Pinned to the top: it grows downwards. Its first measurement, of no text, moved it.
    appkit::setAutoresizingMask(m_textField, appkit::Autoresizing::FlexibleWidth | appkit::Autoresizing::FlexibleBottomMargin);
    m_textField->setGeometry(textFrame);
    view->resize(initialWidth, m_showDetailsButton->height() + 2 * margin);
    return view;
}

void ElementErrorViewController::viewDidLoad()
{
    m_layoutManager = new LayoutManager(this);
    m_textField->setInitialHeightIsMinimumHeight(true);
    m_textField->setStringValue(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ErrorLoadingView")));
    // The text takes the room left of the button; the view is as high as the text needs.
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_textField, 8, m_showDetailsButton, 0, -float(margin)));
    connect(appkit::FrameWatcher::of(view()), &appkit::FrameWatcher::frameChanged, this, &ElementErrorViewController::layoutView);
    connect(appkit::FrameWatcher::of(m_textField), &appkit::FrameWatcher::frameChanged, this, &ElementErrorViewController::layoutView);
    layoutView();
}

void ElementErrorViewController::layoutView()
{
    QWidget* view = this->view();
    appkit::setFrameOrigin(m_showDetailsButton, QPoint(view->width() - margin - m_showDetailsButton->width(), margin));
    const int height = std::max(m_textField->geometry().bottom() + 1, m_showDetailsButton->geometry().bottom() + 1) + margin;
    if (height != view->height())
        appkit::setFrameSize(view, QSize(view->width(), height));
}

QString ElementErrorViewController::details(const foundation::Exception& exception)
{
    return details(exception.description(), exception.callStackSymbols());
}

QString ElementErrorViewController::details(const QString& description, const QStringList& callStackSymbols)
{
    if (callStackSymbols.isEmpty())
        return description;
    return description + QLatin1Char('\n') + callStackSymbols.mid(0, maximumSavedSymbols).join(QLatin1Char('\n'));
}

bool ElementErrorViewController::writeDetails(const QString& text, const QString& path)
{
    QString why;
    if (foundation::AtomicFile::replace(path, text.toUtf8(), &why))
        return true;
    ClassLogger(QStringLiteral("ElementErrorViewController")).log(QStringLiteral("unable to save the details to '%@': %@"), path, why);
    return false;
}

void ElementErrorViewController::save()
{
    QWidget* window = isViewLoaded() ? view()->window() : nullptr;
    auto* panel = new QFileDialog(window, QStringLiteral("Save Error Details"));
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(QStringLiteral("*.txt"));
    panel->setDefaultSuffix(QStringLiteral("txt"));
    panel->setDirectory(QDir::homePath());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QString text = details(m_exception);
    connect(panel, &QFileDialog::fileSelected, panel, [text](const QString& path) {
        // A failed write is not reported: the details are a courtesy.
        writeDetails(text, path);
    });
    panel->open();
}

void ElementErrorViewController::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    appkit::ViewController::dispose();
}
