#include "DiaryDatabaseController.h"

#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"
#include "MacOS/shell/password/StorePasswordVerifier.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/SqliteStore.h"

#include <QFileInfo>

// The password lives in the store's metadata as a verifier under "PasswordHash"; its presence
// alone makes the store protected. Every write keeps the other keys of the metadata.

std::optional<QVariantMap> DiaryDatabaseController::readDatabaseStoreMetadata(foundation::Error* error)
{
    if (m_database && m_database->opened())
        return m_database->context()->persistentStoreCoordinator()->metadataForStore(m_database->store());
    const QString storeFile = CoreDatabase::storeURLForDirectoryPath(databasePath());
    if (!QFileInfo::exists(storeFile))
        return std::nullopt;
    foundation::Error readError;
    const std::optional<QVariantMap> metadata = CoreDatabase::metadataForStoreAtURL(storeFile, &readError);
    if (!metadata) {
        this->error(QStringLiteral("error reading store metadata: %@"), readError);
        if (error)
            *error = readError;
    }
    return metadata;
}

bool DiaryDatabaseController::writeDatabaseStoreMetadata(const QVariantMap& metadata)
{
    if (m_database && m_database->opened()) {
        store::Context& context = *m_database->context();
        foundation::Error error;
        if (!context.persistentStoreCoordinator()->setMetadata(metadata, m_database->store(), &error) || !context.save(&error)) {
            this->error(QStringLiteral("error saving database store metadata: %@"), error);
            return false;
        }
        return true;
    }
    const QString storeFile = CoreDatabase::storeURLForDirectoryPath(databasePath());
    foundation::Error error;
    const bool written = withStoreLock([&] { return store::SqliteStore::writeMetadata(storeFile, metadata, &error); },
                                       QStringLiteral("error setting metadata"));
    if (!written && !error.isNull())
        this->error(QStringLiteral("error setting metadata: %@"), error);
    return written;
}

DiaryDatabaseController::PasswordProtection DiaryDatabaseController::passwordProtection()
{
    const bool storeExists = (m_database && m_database->opened()) || QFileInfo::exists(CoreDatabase::storeURLForDirectoryPath(databasePath()));
    if (!storeExists)
        return PasswordProtection::Unprotected;
    const std::optional<QVariantMap> metadata = readDatabaseStoreMetadata();
    if (!metadata)
        return PasswordProtection::Unknown;
    return metadata->contains(passwordHashKey) ? PasswordProtection::Protected : PasswordProtection::Unprotected;
}

bool DiaryDatabaseController::isPasswordProtected()
{
    return passwordProtection() != PasswordProtection::Unprotected;
}

bool DiaryDatabaseController::testStorePassword(const QString& password)
{
    if (password.isNull())
        return false;
    const std::optional<QVariantMap> metadata = readDatabaseStoreMetadata();
    if (!metadata) {
        error(QStringLiteral("cannot test password because there is no database store metadata"));
        return false;
    }
    const QString verifier = metadata->value(passwordHashKey).toString();
    if (!metadata->contains(passwordHashKey)) {
        error(QStringLiteral("cannot test password because there is no password stored"));
        return false;
    }
    if (!StorePasswordVerifier::matches(password, verifier)) {
        info(QStringLiteral("passwords doesn't match"));
        return false;
    }
    info(QStringLiteral("passwords match"));
    // An older or weaker verifier is replaced while the password is at hand.
    if (StorePasswordVerifier::needsRenewal(verifier) && !setStorePassword(password))
        error(QStringLiteral("unable to renew the stored password verifier"));
    return true;
}

bool DiaryDatabaseController::setStorePassword(const QString& password)
{
    if (password.isNull())
        return removeStorePassword();
    std::optional<QVariantMap> metadata = readDatabaseStoreMetadata();
    if (!metadata) {
        error(QStringLiteral("unable to set the password: the store metadata cannot be read"));
        return false;
    }
    const QString verifier = StorePasswordVerifier::make(password);
    if (verifier.isEmpty()) {
        error(QStringLiteral("unable to derive the password verifier"));
        return false;
    }
    metadata->insert(passwordHashKey, verifier);
    if (!writeDatabaseStoreMetadata(*metadata))
        return false;
    info(QStringLiteral("set password to store metadata"));
    return true;
}

bool DiaryDatabaseController::removeStorePassword()
{
    std::optional<QVariantMap> metadata = readDatabaseStoreMetadata();
    if (!metadata) {
        error(QStringLiteral("unable to remove the password: the store metadata cannot be read"));
        return false;
    }
    metadata->remove(passwordHashKey);
    if (!writeDatabaseStoreMetadata(*metadata))
        return false;
    info(QStringLiteral("removed password from store metadata"));
    return true;
}
