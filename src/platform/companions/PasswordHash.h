#pragma once

#include <QString>

namespace companions {

// Login passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, never in clear.
constexpr int HashIterations = 100000;

// Lower-case hex of 16 random bytes from the system's generator.
QString PasswordSalt();

// Lower-case hex of PBKDF2-HMAC-SHA256(UTF-8 password, the salt's bytes, iterations, 32 bytes).
QString PasswordHash(const QString &password, const QString &saltHex, int iterations = HashIterations);

// True when the password gives the stored hash; compares in constant time.
bool PasswordMatches(const QString &password, const QString &saltHex, const QString &hashHex, int iterations);

} // namespace companions
