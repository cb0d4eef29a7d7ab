#pragma once

#include <QFileDialog>
#include <QString>

// A file panel to which a folder with the package extension is one document, as archives are
// to the user: choosing it, by the button or by a double click, chooses the folder itself
// instead of opening it.
class PackageFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PackageFileDialog(QWidget* parent, const QString& packageExtension);

    bool isPackage(const QString& path) const;

public Q_SLOTS:
    void accept() override;

private:
    void packageEntered(const QString& path);

    QString m_suffix;
};
