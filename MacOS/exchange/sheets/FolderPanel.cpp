#include "FolderPanel.h"

#include <QFileDialog>
#include <QPointer>

namespace FolderPanel {

void chooseOneFolder(QFileDialog& panel)
{
    panel.setAttribute(Qt::WA_DeleteOnClose);
    panel.setWindowModality(Qt::WindowModal);
    panel.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::Directory);
}

void open(QFileDialog* panel, QObject* receiver, std::function<void(bool chosen, const QString& path)> answered)
{
    QPointer<QFileDialog> guarded = panel;
    QObject::connect(panel, &QFileDialog::finished, receiver, [guarded, answered = std::move(answered)](int result) {
        if (guarded)
            answered(result == QDialog::Accepted, guarded->selectedFiles().value(0));
    });
    panel->open();
}

} // namespace FolderPanel
