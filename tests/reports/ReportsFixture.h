#pragma once

#include "platform/companions/clsCurrentUser.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class QDialog;
class QMdiArea;

namespace reports_test {

// A logged-in user on a fresh embedded database with two admissions' charges and payments, the
// hospital's texts, the fixture definitions as the report folder, scripted message boxes and
// dialogs, and direct printing into PDF files.
class ReportsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString tempPath(const QString &name) const { return m_tmp.filePath(name); }
    // Text of every PDF printed without a dialog so far, one entry per print.
    QStringList directPrints() const { return m_printed; }

    // A dialog handler that picks the file in a save dialog.
    static std::function<int(QDialog &)> saveAs(const QString &path);
    // A dialog handler that sends a print dialog's printer into a PDF file.
    static std::function<int(QDialog &)> printTo(const QString &pdf);

    testing_support::TestDatabase db;
    companions::clsCurrentUser user;
    testing_support::ScriptedPrompter prompter;

private:
    QTemporaryDir m_tmp;
    QStringList m_printed;
    QByteArray m_oldReportsDir;
};

// All text of a PDF (pdftotext), pages joined.
QString pdfText(const QString &path);
// The cell texts of a workbook's first sheet, as its XML.
QString workbookText(const QString &path);

} // namespace reports_test
