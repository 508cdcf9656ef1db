/*
 * Makes random salts, derives PBKDF2-HMAC-SHA256 keys as lower-case hex, and checks a typed
 * password against a salt and hash or against the stored 'pbkdf2-sha256$iterations$salt$hash'
 * text. StoredPasswordMatches parses that text first and hashes only when it is well formed, while
 * PasswordMatches hashes before any other check, so each call reaching it costs one derivation and
 * bumps the shared counter.
 */
#include "PasswordHash.h"

#include <atomic>

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace companions {

QString PasswordSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QString::fromLatin1(salt.toHex());
}

namespace {
// Atomic so hashes derived on several threads are all counted.
std::atomic<int> hashCount{0};
}

int PasswordHashCount() { return hashCount.load(); }

QString PasswordHash(const QString &password, const QString &saltHex, int iterations)
{
    ++hashCount;
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                              QByteArray::fromHex(saltHex.toLatin1()), iterations, 32);
    return QString::fromLatin1(key.toHex());
}

bool PasswordMatches(const QString &password, const QString &saltHex, const QString &hashHex, int iterations)
{
    const QByteArray computed = PasswordHash(password, saltHex, iterations).toLatin1();
    // Lower-cased because PasswordHash yields lower-case hex, so an upper-case stored hash still
    // matches.
    const QByteArray stored = hashHex.toLower().toLatin1();
    if (computed.size() != stored.size() || iterations < 1)
        return false;
    // Every byte's XOR is ORed in, so the loop's time does not depend on where the first
    // difference lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < computed.size(); ++i)
        diff |= static_cast<unsigned char>(computed[i] ^ stored[i]);
    return diff == 0;
}

} // namespace companions

namespace companions {

namespace {

bool isHex(const QString &text)
{
    // An odd length cannot decode into whole bytes.
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

} // namespace

std::optional<StoredPassword> ParseStoredPassword(const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // 64 hex characters are the 32-byte key PasswordHash derives.
    if (!ok || iterations < 1 || !isHex(parts[2]) || !isHex(parts[3]) || parts[3].size() != 64)
        return std::nullopt;
    return StoredPassword{iterations, parts[2], parts[3]};
}

bool StoredPasswordMatches(const QString &typed, const QString &stored)
{
    const std::optional<StoredPassword> p = ParseStoredPassword(stored);
    return p && PasswordMatches(typed, p->saltHex, p->hashHex, p->iterations);
}

} // namespace companions
