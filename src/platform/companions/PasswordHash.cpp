#include "PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace companions {

QString PasswordSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QString::fromLatin1(salt.toHex());
}

QString PasswordHash(const QString &password, const QString &saltHex, int iterations)
{
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                              QByteArray::fromHex(saltHex.toLatin1()), iterations, 32);
    return QString::fromLatin1(key.toHex());
}

bool PasswordMatches(const QString &password, const QString &saltHex, const QString &hashHex, int iterations)
{
    const QByteArray computed = PasswordHash(password, saltHex, iterations).toLatin1();
    const QByteArray stored = hashHex.toLower().toLatin1();
    if (computed.size() != stored.size() || iterations < 1)
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < computed.size(); ++i)
        diff |= static_cast<unsigned char>(computed[i] ^ stored[i]);
    return diff == 0;
}

} // namespace companions
