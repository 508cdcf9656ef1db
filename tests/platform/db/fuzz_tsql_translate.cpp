// libFuzzer target: any text given to the statement adapter is translated or refused with a
// DbError, never a crash. Built only with clang: cmake -DCMAKE_CXX_COMPILER=clang++ ..., then
//   build/tests/fuzz_tsql_translate -max_total_time=60
#include "platform/db/DbError.h"
#include "platform/db/TsqlTranslator.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const db::ColumnTypeLookup lookup = [](const QString &, const QString &, const QString &column) {
        if (column == QLatin1String("*"))
            return QStringLiteral("a,b");
        return column.startsWith(u'd', Qt::CaseInsensitive) ? QStringLiteral("DATETIME") : QStringLiteral("BIT");
    };
    try {
        db::translateStatement(text, lookup);
    } catch (const db::DbError &) {
    }
    return 0;
}
