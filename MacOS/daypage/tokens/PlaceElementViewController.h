#pragma once

#include "TokenElementViewController.h"

// The day's places as tokens. A place's token menu renames it across the diary; a place renamed
// to the name of another becomes one with it.
class PlaceElementViewController : public TokenElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("PlaceElementView");

    Q_INVOKABLE explicit PlaceElementViewController(QObject* parent = nullptr);

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

protected:
    std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const override;
    QMenu* makeMenuForItem(store::ManagedObject* item) override;
};
