#include "PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>

namespace companions {

bool verifyPassword(const QString &password, const QString &saltHex, const QString &hashHex, int iterations)
{
    if (iterations <= 0 || saltHex.isEmpty() || hashHex.isEmpty())
        return false;
    const QByteArray expected = QByteArray::fromHex(hashHex.toLatin1());
    const QByteArray actual = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                                 QByteArray::fromHex(saltHex.toLatin1()), iterations, expected.size());
    if (actual.size() != expected.size() || actual.isEmpty())
        return false;
    unsigned char diff = 0;  // compare in constant time
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

} // namespace companions
