#pragma once

#include "KSAutoUpdate.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>

// The settings pane of the update check: the running version, where new versions are looked
// for, whether to look at every start, and a button that looks now. The result of a check made
// here is shown in the pane itself. loadNib() builds the view; update() brings what it shows up
// to date before each showing.
class KSAutoUpdatePrefPane : public QObject {
    Q_OBJECT
public:
    // The standard default that turns the check at every start off (on when unset).
    static inline const QString checksAtLaunchKey = QStringLiteral("KSAutoUpdateChecksAtLaunch");

    explicit KSAutoUpdatePrefPane(QObject* parent = nullptr);
    ~KSAutoUpdatePrefPane() override;

    static bool checksAtLaunch();
    static void setChecksAtLaunch(bool checks);

    void loadNib();
    // Null until loadNib(); whoever shows it may take it over.
    QWidget* contentView() const { return m_contentView; }
    QImage icon() const;
    void update();

    KSAutoUpdate* autoUpdate() const { return m_autoUpdate; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* feedLabel() const { return m_feedLabel; }
    QLabel* resultLabel() const { return m_resultLabel; }
    QCheckBox* checksAtLaunchButton() const { return m_checksAtLaunchButton; }
    QPushButton* checkNowButton() const { return m_checkNowButton; }

private:
    void checkNow();
    void showResult(const KSAutoUpdate::Result& result);
    void fitHeight();

    KSAutoUpdate* m_autoUpdate;
    QPointer<QWidget> m_contentView;
    QPointer<QLabel> m_versionLabel;
    QPointer<QLabel> m_feedLabel;
    QPointer<QLabel> m_resultLabel;
    QPointer<QCheckBox> m_checksAtLaunchButton;
    QPointer<QPushButton> m_checkNowButton;
};
