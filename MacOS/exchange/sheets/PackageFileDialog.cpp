#include "PackageFileDialog.h"

#include <QDir>
#include <QFileInfo>

PackageFileDialog::PackageFileDialog(QWidget* parent, const QString& packageExtension)
    : QFileDialog(parent)
    , m_suffix(QLatin1Char('.') + packageExtension)
{
    setOption(QFileDialog::DontUseNativeDialog);
    connect(this, &QFileDialog::directoryEntered, this, &PackageFileDialog::packageEntered);
}

bool PackageFileDialog::isPackage(const QString& path) const
{
    return path.endsWith(m_suffix) && QFileInfo(path).isDir();
}

void PackageFileDialog::accept()
{
    // The panel would open the folder; a package is taken as it is.
    if (isPackage(selectedFiles().value(0))) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

void PackageFileDialog::packageEntered(const QString& path)
{
    if (!isPackage(path))
        return;
    const QString package = QDir::cleanPath(path);
    setDirectory(QFileInfo(package).absolutePath());
    selectFile(package);
    accept();
}
