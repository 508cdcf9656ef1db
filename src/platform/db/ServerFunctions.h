#pragma once

#include "Money.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

struct sqlite3;

namespace db {

// Reads a date-time the way the server reads text into a date-time column: the stored ISO form,
// 'MM/dd/yyyy', 'MM/dd/yyyy hh:mm[:ss[.fff]]' with an optional AM/PM, 'yyyyMMdd'. Invalid when the
// text is none of these.
QDateTime parseServerDateTime(QStringView text);

// The stored form of a date-time: "yyyy-MM-dd HH:mm:ss", with ".zzz" only when there are
// milliseconds, so that stored values sort and whole seconds compare equal.
QString storedDateTimeText(const QDateTime &value);

// A text as the server would convert it to a number; empty when it is not a number.
std::optional<double> parseServerNumber(QStringView text);

// A text as the server converts it to money: optional sign and currency sign, thousands commas,
// rounded to four decimals; empty text is zero. Empty when it is not an amount.
std::optional<Money> parseServerMoney(QStringView text);

// The server's words for text that cannot become money: an overflow for a number outside the money
// range, else a conversion error.
QString moneyConversionError(QStringView text);

// The values an integer type of the server holds ("int", "smallint", "tinyint", "bigint"); none for
// another type.
std::optional<std::pair<qint64, qint64>> integerTypeRange(QStringView type);

// The server's functions and conversions, registered on a connection under tsql_* names that the
// statement adapter writes in place of the server's own names.
void registerServerFunctions(sqlite3 *db);

} // namespace db
