#pragma once

#include "BackgroundDrawing.h"

#include "platform/foundation/Disposable.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class BackgroundTextureRegistry;
class ConfigurationNode;

// Follows the appearance settings for a background view: it keeps its own "Appearance" node and
// rebuilds the drawing whenever one of the four background keys changes, in this view or in any
// other, in this program or in the other, and whenever the registry's textures change.
class BackgroundSettings : public QObject, public foundation::Disposable {
    Q_OBJECT
public:
    explicit BackgroundSettings(QObject* parent = nullptr);
    ~BackgroundSettings() override;

    const BackgroundDrawing& drawing() const { return m_drawing; }
    void updateBackgroundDrawingInfo();

    // Stops following the settings and lets go of the node.
    void dispose() override;

Q_SIGNALS:
    void drawingChanged();

private:
    std::unique_ptr<ConfigurationNode> m_appearanceConfigurationNode;
    BackgroundTextureRegistry& m_registry;
    BackgroundDrawing m_drawing;
};

// The window's background: the chosen texture tiled from the top left with the highlight over
// it, or the chosen gradient.
class WoodView : public QWidget, public foundation::Disposable {
    Q_OBJECT
public:
    explicit WoodView(QWidget* parent = nullptr);
    ~WoodView() override;

    const BackgroundDrawing& drawing() const { return m_settings->drawing(); }

    void dispose() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<BackgroundSettings> m_settings;
};

// What the main window shows when nothing is selected: the background alone.
class MainWindowNoSelectionView : public WoodView {
    Q_OBJECT
public:
    using WoodView::WoodView;
};
