#include "DaemonElementImporter.h"

#include "Core/configuration/ElementConfigurationNode.h"

DaemonElementImporter::DaemonElementImporter(ElementConfigurationNode* configuration, QObject* parent)
    : QObject(parent)
    , m_configuration(configuration)
{
}

DaemonElementImporter::~DaemonElementImporter() = default;

bool DaemonElementImporter::copyChangesFromDiary(Diary*, Diary*)
{
    error(QStringLiteral("'copyChangesFromDiary:toDiary:' not implemented"));
    return true;
}

bool DaemonElementImporter::mergeFromDiary(Diary*, Diary*)
{
    error(QStringLiteral("'mergeFromDiary:intoDiary:' not implemented"));
    return true;
}

bool DaemonElementImporter::handleImportConfirmation(const QVariant&)
{
    error(QStringLiteral("'handleImportConfirmation:' not implemented"));
    return true;
}

void DaemonElementImporter::dispose()
{
    m_configuration = nullptr;
}
