#pragma once

#include <QString>

// The password verifier kept in the store's metadata. The current form is a salted, slow key
// derivation (Argon2id through libsodium) in its self-describing text ("$argon2id$..."), which
// can never be taken for the older form: exactly 32 hexadecimal digits of the MD5 digest of
// the password. Both are compared in constant time. The password's bytes are wiped after use.
namespace StorePasswordVerifier {

enum class Form { Current, Older, Unknown };

Form formOf(const QString& verifier);

// A new current-form verifier with a fresh salt; empty when the derivation failed.
QString make(const QString& password);

// Whether the password fits the verifier of either form.
bool matches(const QString& password, const QString& verifier);

// Whether a fitting verifier should be written again in the current form with today's work
// factor.
bool needsRenewal(const QString& verifier);

} // namespace StorePasswordVerifier
