#pragma once

#include "PictureElementViewController.h"

#include <QFileDialog>
#include <QPushButton>
#include <QPointer>
#include <QStringList>


// The photos the user adds to a day: dropped on the page, or chosen in a file dialog that the
// new-picture button opens (on any day's page).
class PhotoElementViewController : public PictureElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("PhotoElementView");

    Q_INVOKABLE explicit PhotoElementViewController(QObject* parent = nullptr);
    ~PhotoElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    QPushButton* newImageButton() const { return m_newImageButton; }
    QFileDialog* openPanel() const { return m_openPanel; }

    // Opens the file dialog for pictures as a sheet on the page's window.
    void newImageForListView();
    // The end of the dialog: the chosen files are appended in the dialog's order; the first that
    // cannot be added stops the rest and is reported.
    void openPanelDidEnd(int returnCode, const QStringList& files);

protected:
    std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const override;
    QWidget* makeAddingControls() override;
    bool addsOnlyToday() const override { return false; }
    QWidget* emptyView(bool today, bool printing) const override;

private:
    QPointer<QPushButton> m_newImageButton;
    QPointer<QFileDialog> m_openPanel;
};
