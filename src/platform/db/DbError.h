#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A statement the database refused, or a connection that failed. description() is the text a
// clerk is shown, worded as the server words it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &description, int nativeCode = 0)
        : std::runtime_error(description.toStdString()), m_description(description), m_nativeCode(nativeCode) {}

    const QString &description() const { return m_description; }
    int nativeCode() const { return m_nativeCode; }

private:
    QString m_description;
    int m_nativeCode;
};

// A statement stopped by the one who waited for it (a report's reading cancelled).
inline const QString kCancelledText = QStringLiteral("The statement was cancelled.");

} // namespace db
