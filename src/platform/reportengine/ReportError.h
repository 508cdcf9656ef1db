#pragma once

#include <QString>

#include <stdexcept>

namespace reportengine {

// A report that cannot be opened, filled, fetched or written. description() names the report and
// what failed, worded for the clerk.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description) {}

    const QString &description() const { return m_description; }

private:
    QString m_description;
};

} // namespace reportengine
