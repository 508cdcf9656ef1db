// A hospital of its own, from an empty folder to its first closed bill: the README's set-up commands
// run as they stand there (the database tool as its own process, the passwords on its standard
// input, the codes, the PhilHealth tables and the stay by SQL), then the program, where the clerk
// the administrator added logs in, posts a charge, gives the senior citizen's discount with the codes
// the new folder holds, prints the statement, opens the PhilHealth estimate and closes the bill.

#include "ProgramRun.h"
#include "ScenarioSupport.h"
#include "computations/benefit/frmMedComputation.h"
#include "computations/discount/frmDiscountComputation.h"
#include "grid/ctlGrid.h"
#include "core/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Money.h"
#include "support/Clerk.h"
#include "support/PaperLines.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The commands of the README's section on a hospital of one's own, each as the words the shell
// makes of it (lines continued with a backslash joined; quotes taken off).
QList<QStringList> readmeSetUpCommands()
{
    QFile readme(QStringLiteral(SOURCE_FOLDER "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("\n## A hospital of your own\n"));
    if (section < 0)
        return {};
    const qsizetype sectionEnd = text.indexOf(QStringLiteral("\n## "), section + 1);
    QList<QStringList> commands;
    // Every shell block of the section, in order.
    for (qsizetype start = text.indexOf(QStringLiteral("```sh\n"), section); start >= 0 && (sectionEnd < 0 || start < sectionEnd);
         start = text.indexOf(QStringLiteral("```sh\n"), start + 6)) {
        const qsizetype end = text.indexOf(QStringLiteral("```"), start + 6);
        if (end < 0)
            return {};
        QString block = text.mid(start + 6, end - start - 6);
        block.replace(QStringLiteral("\\\n"), QStringLiteral(" "));
        for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts)) {
            QStringList words;
            static const QRegularExpression word(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
            for (auto it = word.globalMatch(line); it.hasNext();) {
                const auto m = it.next();
                words.push_back(m.captured(1).isNull() ? m.captured(2) : m.captured(1));
            }
            commands.push_back(words);
        }
        start = end;
    }
    return commands;
}

// A password typed for each user (and the approval password) the README's commands ask for.
QString passwordFor(const QStringList &command)
{
    return command.value(1) == u"user" ? command.value(3) + QStringLiteral("-first-day") : QStringLiteral("settings-2026");
}

} // namespace

TEST(HospitalSetUpScenario, FromAnEmptyFolderToTheFirstClosedBillByTheReadme)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("hospital/databases"));

    // 1. The README's commands, the home folder standing for "~".
    const QList<QStringList> commands = readmeSetUpCommands();
    ASSERT_GE(commands.size(), 4) << "the README's set-up commands";
    for (QStringList command : commands) {
        ASSERT_EQ(command.value(0), QStringLiteral("build/bin/billing-db"));
        for (QString &word : command)
            if (word.startsWith(QLatin1String("~/")))
                word = home.filePath(word.mid(2));
        QString printed;
        ASSERT_EQ(scenarios::runBillingDb(command.mid(1), passwordFor(command), &printed), 0)
            << command.join(u' ').toStdString() << "\n" << printed.toStdString();
    }

    // 2. The stay the README's commands admitted (where the suite's admitting, build-file and nurses'
    //    programs would): a senior citizen in room 201 under a charge code of PhilHealth's room and
    //    board, sent home by the nurses' station.
    const QString admission = QStringLiteral("270001");

    // 3. The settings file names the folder, as the README says.
    const scenarios::StationSettings settings(home.filePath(QStringLiteral("billing-station.ini")), folder);
    auto value = [&](const char *sql) { return scenarios::otherStationValue(folder, QString::fromLatin1(sql), {admission}); };

    // 4. The administrator logs in and may edit the users' rights.
    {
        scenarios::ProgramRun boss(QStringLiteral("boss"), QStringLiteral("boss-first-day"));
        ASSERT_TRUE(boss.started) << boss.prompter.lastText().toStdString();
        EXPECT_EQ(core::g().Company, QStringLiteral("SAN ISIDRO GENERAL HOSPITAL"));
        EXPECT_EQ(core::g().TIN, QStringLiteral("123-456-789-000"));
        for (const char *command : {"mnuVerification", "mnuReports", "mnuBuildFile", "Toolbar1_Consolidate", "Toolbar1_AcctTransfer",
                                    "Toolbar1_DischargeStatus"})
            EXPECT_TRUE(boss.on(QLatin1String(command))) << command;
        boss.main->menuEntry(QStringLiteral("mnuUserSettings"))->trigger();
        QWidget *editor = core::openWindow(QStringLiteral("frmUserSettings"));
        EXPECT_TRUE(editor) << boss.prompter.lastText().toStdString();
        delete editor;
    }

    // 5. The clerk logs in, finds the stay, posts a day of room and board and closes the bill.
    {
        scenarios::ProgramRun ana(QStringLiteral("ana"), QStringLiteral("ana-first-day"));
        ASSERT_TRUE(ana.started) << ana.prompter.lastText().toStdString();
        inpatient::frmInPatient *screen = ana.openScreen(admission);
        ASSERT_TRUE(screen) << ana.prompter.lastText().toStdString();
        ASSERT_TRUE(testing_support::activate(screen));
        testing_support::clickOn(screen->optionButton(0));
        ASSERT_EQ(screen->EntryMode, QStringLiteral("UPDATE BILL")) << ana.prompter.lastText().toStdString();
        for (const char *typed : {"RB", "", "1500", "1"})
            testing_support::typeLine(QLatin1String(typed));
        testing_support::clickOn(screen->control<QPushButton>(QStringLiteral("cmdUpdateBill")));
        ASSERT_EQ(ana.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
        EXPECT_EQ(db::Money::fromVariant(value("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ?")), db::Money::fromInt(1500));

        // The senior citizen's discount: the discount window offers the law's kinds of the new
        // folder, and its lines are posted under codes the folder holds.
        QStringList offered;
        ana.prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            auto *kinds = w.findChild<QComboBox *>(QStringLiteral("cmbDiscount"));
            for (int i = 0; i < kinds->count(); ++i)
                offered << kinds->itemText(i);
            testing_support::chooseInList(kinds, QStringLiteral("CF"));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
            return int(QDialog::Accepted);
        });
        testing_support::clickOn(screen->optionButton(0));
        testing_support::clickOn(screen->control<QPushButton>(QStringLiteral("cmdDiscount")));
        EXPECT_EQ(ana.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        testing_support::clickOn(screen->control<QPushButton>(QStringLiteral("cmdCancel")));
        EXPECT_EQ(offered, (QStringList{QString(), QStringLiteral("CF- SENIOR CITIZEN"), QStringLiteral("PW- PERSON WITH DISABILITY")}));
        // 1,500.00 less its VAT 160.71, then 20 % of 1,339.29: 267.86.
        auto credit = [&](const char *code) {
            return db::Money::fromVariant(scenarios::otherStationValue(
                folder, QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RevenueID = ? and DrCr = 'C'"),
                {admission, QLatin1String(code)}));
        };
        EXPECT_EQ(credit("CF"), scenarios::money("267.86"));
        EXPECT_EQ(credit("VT"), scenarios::money("160.71"));

        // The statement names every line: the room, the discount and the VAT exempted.
        QStringList paper;
        ana.prompter.onDialog([&](QDialog &) {
            if (core::g().CurrentReport)
                paper = testing_support::paperLines(reportengine::Layout(reports::fillReport(*core::g().CurrentReport)));
            return int(QDialog::Accepted);
        });
        scenarios::DemoDay::pressStatement(screen->tabs(), screen->statementButton(4));
        const QString text = paper.join(u'\n');
        const std::string shown = text.toStdString();
        EXPECT_EQ(scenarios::statementLine(text, QStringLiteral("ROOM AND BOARD")).value(0), db::Money::fromInt(1500)) << shown;
        // Gross, discount, PhilHealth, HMO/Comp, payment and amount due.
        EXPECT_EQ(scenarios::statementLine(text, QStringLiteral("SENIOR CITIZEN DISCOUNT")).value(1), credit("CF")) << shown;
        // The room's VAT exemption under the VAT exemption's name, never the doctor's VAT charge's.
        EXPECT_EQ(scenarios::statementLine(text, QStringLiteral("VAT EXEMPTION")).value(1), credit("VT")) << shown;
        EXPECT_TRUE(scenarios::statementLine(text, QStringLiteral("VALUE-ADDED TAX")).isEmpty()) << shown;
        EXPECT_EQ(scenarios::statementLine(text, QStringLiteral("Hospital Bill Due")).value(5),
                  db::Money::fromVariant(value("select Balance from Billing..vwBillBalance where IDNum = ?")))
            << shown;

        // The PhilHealth estimate's window offers the member type the README's commands added and
        // counts the room's charge, less its discount and the VAT exempted with it, under room and
        // board, the category of its charge code (closed without saving).
        QStringList memberTypes;
        QString roomActual;
        ana.prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmMedComputation &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            auto *types = w.findChild<QComboBox *>(QStringLiteral("cmbType"));
            for (int i = 0; i < types->count(); ++i)
                memberTypes << types->itemText(i);
            roomActual = w.findChild<grid::ctlGrid *>(QStringLiteral("geCompute"))->GetText(1, 1);
            return int(QDialog::Rejected);
        });
        scenarios::DemoDay::pressStatement(screen->tabs(), screen->statementButton(4), QStringLiteral("With Estimated PHIC"));
        EXPECT_EQ(memberTypes, QStringList{QStringLiteral("EMPLOYED - PRIVATE")});
        EXPECT_EQ(scenarios::amountOf(roomActual), db::Money::fromInt(1500) - credit("CF") - credit("VT"));

        testing_support::clickOn(screen->optionButton(3));
        EXPECT_EQ(ana.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    }
    EXPECT_TRUE(value("select BillingDate from Patient_Data..tbPatient where IDNum = ?").toDateTime().isValid()) << "the bill is closed";
    EXPECT_EQ(value("select BillingClerk from Patient_Data..tbPatient where IDNum = ?").toString(), QStringLiteral("B001"));
}
