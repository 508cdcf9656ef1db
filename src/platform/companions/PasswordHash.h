#pragma once

#include <QString>

#include <optional>

namespace companions {

// Login passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, never in clear.
constexpr int HashIterations = 100000;

// Lower-case hex of 16 random bytes from the system's generator.
QString PasswordSalt();

// Lower-case hex of PBKDF2-HMAC-SHA256(UTF-8 password, the salt's bytes, iterations, 32 bytes).
QString PasswordHash(const QString &password, const QString &saltHex, int iterations = HashIterations);

// How many hashes this process has derived: a refused login costs as many as an accepted one.
int PasswordHashCount();

// True when the password gives the stored hash; compares in constant time.
bool PasswordMatches(const QString &password, const QString &saltHex, const QString &hashHex, int iterations);

} // namespace companions

namespace companions {

// A hospital approval password as the settings keep it: 'pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>'.
struct StoredPassword {
    int iterations = 0;
    QString saltHex;
    QString hashHex;
};

// Reads the stored form; nothing for an empty, null or malformed value.
std::optional<StoredPassword> ParseStoredPassword(const QString &stored);

// True when the typed password gives the stored form's hash. An empty or malformed stored value
// matches nothing, the empty password included.
bool StoredPasswordMatches(const QString &typed, const QString &stored);

} // namespace companions
