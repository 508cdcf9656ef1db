#include "Program.h"

#include "frmMain.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QMessageBox>

namespace shell {

int runProgram(QApplication &app)
{
    std::unique_ptr<db::Connection> connection;
    try {
        connection = db::Connection::open(db::DatabaseSettings::load());
    } catch (const db::DbError &e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), e.description());
        return 1;
    }
    frmMain window;
    window.show();
    return app.exec();
}

} // namespace shell
