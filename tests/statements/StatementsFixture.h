#pragma once

#include "statements/FakeStatementSource.h"
#include "statements/StatementCommands.h"
#include "statements/StatementReports.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class QDialog;

namespace statements_test {

// The file name of a report path, whichever separator it uses.
inline QString fileName(const QString &path) { return QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName(); }

// The demo hospital with a clerk signed in, the source tree's report folder, scripted message boxes,
// and two fake screens holding demo admission 260315 and demo visit 260402B. Direct prints land in
// PDF files whose text directPrints() gives.
class StatementsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills a source with demo admission 260315 (in-patient) or demo visit 260402B (out-patient).
    static void fillInPatient(statements::FakeStatementSource &s);
    static void fillOutPatient(statements::FakeStatementSource &s);

    QStringList directPrints() const { return m_printed; }
    QString tempPath(const QString &name) const { return m_tmp.filePath(name); }

    // A dialog handler that records the modal report viewer's caption and closes it.
    std::function<int(QDialog &)> recordViewer();
    QStringList viewerCaptions;
    // The same, keeping the text of the report the viewer shows (rendered to PDF).
    std::function<int(QDialog &)> renderViewer();
    QStringList viewerTexts;

    // One query's first value on the demo connection.
    QVariant scalar(const QString &sql);

    testing_support::DemoSession session{QStringLiteral("clerk")};
    testing_support::ScriptedPrompter prompter;
    statements::FakeStatementSource in{statements::ScreenKind::InPatient};
    statements::FakeStatementSource out{statements::ScreenKind::OutPatient};
    statements::RecordingReports recorded;

private:
    QTemporaryDir m_tmp;
    QStringList m_printed;
};

// All text of a PDF (pdftotext), pages joined.
QString pdfText(const QString &path);

} // namespace statements_test
