#pragma once

#include "TextEntriesFontApplier.h"

#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "MacOS/preferences/bindings/ValueTransformer.h"
#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

#include <memory>

class TextConfigurationNode;

// Seconds after midnight as a time of today and back; nothing for anything else.
class TextConfigurationRemindTimeIntervalValueTransformer : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override;
};

// The text entries' default font, which can be given to every entry at once, and the daily
// reminder to write: whether the agent reminds, and from which time of day.
class TextConfigurationViewController : public ElementConfigurationViewController {
    Q_OBJECT
public:
    static inline const QString remindKey = QStringLiteral("Remind");
    static inline const QString remindTimeKey = QStringLiteral("RemindTimeIntervalSinceMidnight");
    static constexpr int defaultRemindSeconds = 54000;

    Q_INVOKABLE explicit TextConfigurationViewController(QObject* parent = nullptr);
    ~TextConfigurationViewController() override;

    bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary) override;
    bool willClose() override;
    void dispose() override;

    // Opens the font panel on the default font; each change there becomes the default font.
    void showFontPanel();
    void changeFont(const QFont& font);
    // Gives every text entry of the diary the default font, with progress.
    void applyFont();
    bool isApplyingFont() const { return m_applier != nullptr; }

    QLabel* fontText() const { return m_fontText; }
    QPushButton* changeButton() const { return m_changeButton; }
    QPushButton* applyButton() const { return m_applyButton; }
    QCheckBox* remindButton() const { return m_remindButton; }
    QTimeEdit* startingTimeDatePicker() const { return m_startingTimeDatePicker; }
    QFontDialog* fontPanel() const { return m_fontPanel; }
    ProgressSheetController* progressSheet() const { return m_progressSheet.get(); }

Q_SIGNALS:
    void fontApplied();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void updateFontText();
    void showFailure(const char* key, const QString& reason);
    void applyingEnded(const QString& saveError);
    TextConfigurationNode* textNode() const;

    QPointer<ConfigurationNode> m_configuration;
    Diary* m_diary = nullptr;
    bool m_awaked = false;
    bool m_disposed = false;
    QString m_fontTextString;
    QPointer<QLabel> m_fontText;
    QPointer<QPushButton> m_changeButton;
    QPointer<QPushButton> m_applyButton;
    QPointer<QCheckBox> m_remindButton;
    QPointer<QTimeEdit> m_startingTimeDatePicker;
    QPointer<QFontDialog> m_fontPanel;
    std::unique_ptr<ProgressSheetController> m_progressSheet;
    QPointer<TextEntriesFontApplier> m_applier;
    QList<QPointer<ConfigurationBinding>> m_bindings;
    QPointer<EnabledBinding> m_enabledBinding;
};
