#pragma once

#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportLayout.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace reportengine_test {

// A fresh embedded database with the ledger tables the sample definitions read, and the sample
// definitions as the report folder.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Ledger lines for admission "A1": `count` lines spread over LABORATORY, PHARMACY and ROOM.
    void addLedgerLines(int count);
    void addLedgerLine(const QString &idNum, int lineNo, const QString &department, const QString &description,
                       const QString &amount, const QString &date = QStringLiteral("2026-01-05"));

    // Opens Ledger.rpt for "A1" with its subreports filled and fetches it.
    std::shared_ptr<const reportengine::Document> ledger();
    QString tempPath(const QString &name) const { return m_tmp.filePath(name); }

    testing_support::TestDatabase db;
    QDateTime printDate{QDate(2026, 2, 14), QTime(9, 30)};

private:
    QTemporaryDir m_tmp;
};

// Text of a PDF by pdftotext, one entry per page.
QStringList pdfPages(const QString &path);
// Every text of every page of a layout, pages joined by a form feed.
QString layoutText(const reportengine::Layout &layout);

} // namespace reportengine_test
