#pragma once

#include <QString>

namespace companions {

// Login passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes (hex), never in clear.
bool verifyPassword(const QString &password, const QString &saltHex, const QString &hashHex, int iterations);

} // namespace companions
