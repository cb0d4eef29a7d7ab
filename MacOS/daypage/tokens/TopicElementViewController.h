#pragma once

#include "TokenElementViewController.h"

// The day's topics as tokens. A topic's token menu marks it positive (light green) or negative
// (light red) on this day, and renames it across the diary; changes can be undone.
class TopicElementViewController : public TokenElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("TopicElementView");

    Q_INVOKABLE explicit TopicElementViewController(QObject* parent = nullptr);

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

protected:
    std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const override;
    QMenu* makeMenuForItem(store::ManagedObject* item) override;
    void registerUndo(UndoController& undoController, const QStringList& added, const QStringList& removed, const QDateTime& date) override;
    std::optional<QColor> kindColorForItem(const store::ManagedObject* item) const override;
};
