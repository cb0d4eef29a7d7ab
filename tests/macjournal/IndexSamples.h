#pragma once

#include <QByteArray>

// Index texts for the index suite, kept apart from its test class.
namespace IndexSamples {

// An index that uses every part of the form the import reads, and some that it must pass by.
extern const QByteArray richIndex;
// Entities that would multiply the text.
extern const QByteArray declaredEntities;
// An entity that would read a file of the machine.
extern const QByteArray externalEntity;
// The root in a namespace: no element of the path without one.
extern const QByteArray defaultNamespace;
// A document type that names a DTD on the network, and no entities.
extern const QByteArray externalDocumentType;

} // namespace IndexSamples
