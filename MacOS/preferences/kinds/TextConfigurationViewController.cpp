#include "TextConfigurationViewController.h"

#include "KindViewBuilding.h"
#include "TextEntriesFontApplier.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/Diary.h"
#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

constexpr int viewWidth = 480;
// The full bar stays this long before the progress sheet goes.
constexpr int fullBarMilliseconds = 100;

} // namespace

QVariant TextConfigurationRemindTimeIntervalValueTransformer::transformedValue(const QVariant& value) const
{
    if (!TypedElementConfigurationNode::isNumber(value))
        return {};
    return QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(value.toLongLong());
}

QVariant TextConfigurationRemindTimeIntervalValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    QDateTime moment;
    if (value.typeId() == QMetaType::QDateTime)
        moment = value.toDateTime();
    else if (value.typeId() == QMetaType::QTime)
        moment = QDateTime(QDate::currentDate(), value.toTime());
    if (!moment.isValid())
        return {};
    return qint64(QDateTime(moment.date(), QTime(0, 0)).secsTo(moment));
}

TextConfigurationViewController::TextConfigurationViewController(QObject* parent)
    : ElementConfigurationViewController(parent)
{
    setNibName(QStringLiteral("TextConfigurationView"));
}

TextConfigurationViewController::~TextConfigurationViewController()
{
    dispose();
}

bool TextConfigurationViewController::initWithConfiguration(ConfigurationNode* configuration, Diary* diary)
{
    if (!configuration)
        return false;
    m_configuration = configuration;
    m_diary = diary;
    setRepresentedObject(QVariant::fromValue<QObject*>(configuration));
    return true;
}

TextConfigurationNode* TextConfigurationViewController::textNode() const
{
    return qobject_cast<TextConfigurationNode*>(m_configuration.data());
}

QWidget* TextConfigurationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = viewWidth - 2 * kindview::margin;
    auto* fontBox = new QGroupBox(kindview::text(this, "FontBox"), view);
    fontBox->setGeometry(kindview::margin, kindview::margin, width, 110);
    m_fontText = new QLabel(kindview::text(this, "FontLabel"), fontBox);
    m_fontText->setGeometry(12, 26, width - 24, 28);
    m_changeButton = new QPushButton(kindview::text(this, "ChangeFont"), fontBox);
    m_changeButton->setGeometry(12, 64, m_changeButton->sizeHint().width() + 16, 28);
    m_applyButton = new QPushButton(kindview::text(this, "ApplyFont"), fontBox);
    const int applyWidth = m_applyButton->sizeHint().width() + 16;
    m_applyButton->setGeometry(width - 12 - applyWidth, 64, applyWidth, 28);
    connect(m_changeButton, &QPushButton::clicked, this, &TextConfigurationViewController::showFontPanel);
    connect(m_applyButton, &QPushButton::clicked, this, &TextConfigurationViewController::applyFont);

    auto* remindBox = new QGroupBox(kindview::text(this, "RemindBox"), view);
    const int remindTop = fontBox->geometry().bottom() + 1 + kindview::margin;
    m_remindButton = new QCheckBox(kindview::text(this, "Remind"), remindBox);
    m_remindButton->setGeometry(12, 26, width - 24, kindview::controlHeight);
    auto* label = new QLabel(kindview::text(this, "StartingTime"), remindBox);
    label->setGeometry(12, 56, label->sizeHint().width(), kindview::controlHeight);
    m_startingTimeDatePicker = new QTimeEdit(remindBox);
    m_startingTimeDatePicker->setDisplayFormat(QStringLiteral("HH:mm"));
    // Ten points right of its label.
    m_startingTimeDatePicker->setGeometry(label->geometry().right() + 1 + 10, 54, m_startingTimeDatePicker->sizeHint().width() + 10, kindview::controlHeight + 4);
    auto* description = kindview::explanation(remindBox, 12, 90, width - 24, kindview::text(this, "RemindDescription"));
    remindBox->setGeometry(kindview::margin, remindTop, width, description->geometry().bottom() + 1 + 12);
    view->resize(viewWidth, remindBox->geometry().bottom() + 1 + kindview::margin);
    return view;
}

void TextConfigurationViewController::viewDidLoad()
{
    m_awaked = true;
    m_fontTextString = m_fontText->text();
    updateFontText();
    const ConfigurationBinding::Options onWhenUnset{nullptr, true};
    m_bindings.append(ConfigurationBinding::bindChecked(m_remindButton, m_configuration, remindKey, onWhenUnset));
    auto transformer = std::make_shared<TextConfigurationRemindTimeIntervalValueTransformer>();
    const QVariant fifteenHours = transformer->transformedValue(defaultRemindSeconds);
    QTimeEdit* picker = m_startingTimeDatePicker;
    auto* timeBinding = new ConfigurationBinding(picker, m_configuration, remindTimeKey, {transformer, fifteenHours},
                                                 [picker](const QVariant& value) { picker->setTime(value.toDateTime().time()); });
    timeBinding->addControlConnection(connect(picker, &QTimeEdit::timeChanged, timeBinding, [timeBinding](const QTime& time) {
        timeBinding->write(QDateTime(QDate::currentDate(), time));
    }));
    m_bindings.append(timeBinding);
    m_enabledBinding = EnabledBinding::of(picker);
    m_enabledBinding->addCondition(m_configuration, remindKey, onWhenUnset);
    if (TextConfigurationNode* node = textNode()) {
        connect(node, &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == QLatin1String("defaultFont") || property == TextConfigurationNode::defaultFontAttributesKey)
                updateFontText();
        });
    }
}

void TextConfigurationViewController::updateFontText()
{
    TextConfigurationNode* node = textNode();
    if (!m_fontText || !node)
        return;
    const QFont font = node->defaultFont();
    const QString name = font.family() + QLatin1Char(' ') + (font.styleName().isEmpty() ? QString() : font.styleName() + QLatin1Char(' '))
                       + QString::number(font.pointSizeF());
    m_fontText->setText(m_fontTextString + QStringLiteral(" (%1)").arg(name));
    m_fontText->setFont(font);
}

void TextConfigurationViewController::showFontPanel()
{
    TextConfigurationNode* node = textNode();
    if (!node)
        return;
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(node->defaultFont(), view()->window());
        m_fontPanel->setOption(QFontDialog::NoButtons);
        m_fontPanel->setWindowModality(Qt::NonModal);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this, &TextConfigurationViewController::changeFont);
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

void TextConfigurationViewController::changeFont(const QFont& font)
{
    if (TextConfigurationNode* node = textNode()) {
        node->setDefaultFont(font);
        updateFontText();
    }
}

void TextConfigurationViewController::showFailure(const char* key, const QString& reason)
{
    QString message = kindview::text(this, key);
    if (!reason.isEmpty())
        message += QStringLiteral("\n") + reason;
    AlertSheet::beginSheetWithMessage(message, view()->window());
}

void TextConfigurationViewController::applyFont()
{
    TextConfigurationNode* node = textNode();
    if (m_applier || !node)
        return;
    auto* applier = new TextEntriesFontApplier(m_diary ? m_diary->managedObjectContext() : nullptr, node->defaultFont(), this);
    QString reason;
    if (!applier->start(&reason)) {
        delete applier;
        showFailure("ErrorApplyingFontToAllTextEntries", reason);
        return;
    }
    m_applier = applier;
    m_applyButton->setEnabled(false);
    m_progressSheet.reset(ProgressSheetController::startedProgressSheet(kindview::text(this, "ApplyingFontToAllTextEntries"), view()->window()));
    connect(applier, &TextEntriesFontApplier::progress, this, [this](float fraction) {
        if (m_progressSheet)
            m_progressSheet->setProgressValue(fraction);
    });
    connect(applier, &TextEntriesFontApplier::finished, this, &TextConfigurationViewController::applyingEnded);
}

void TextConfigurationViewController::applyingEnded(const QString& saveError)
{
    if (m_applier)
        m_applier->deleteLater();
    m_applier = nullptr;
    // The full bar is seen for a moment before the sheet goes.
    QTimer::singleShot(fullBarMilliseconds, this, [this, saveError] {
        DisposeCenter::sharedCenter().disposeRef(&m_progressSheet);
        if (m_applyButton)
            m_applyButton->setEnabled(true);
        if (!saveError.isEmpty())
            showFailure("ErrorSavingFontToAllTextEntries", saveError);
        Q_EMIT fontApplied();
    });
}

bool TextConfigurationViewController::willClose()
{
    if (m_fontPanel)
        m_fontPanel->hide();
    return true;
}

void TextConfigurationViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_awaked) {
        ConfigurationBinding::unbindAll(m_bindings);
        if (m_enabledBinding)
            m_enabledBinding->unbind();
    }
    if (m_applier) {
        delete m_applier.data();
    }
    DisposeCenter::sharedCenter().disposeRef(&m_progressSheet);
    if (m_fontPanel) {
        m_fontPanel->hide();
        m_fontPanel->deleteLater();
    }
    ElementConfigurationViewController::dispose();
}
