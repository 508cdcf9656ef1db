#include "frmMain.h"

#include <QCoreApplication>
#include <QMdiArea>

namespace shell {

frmMain::frmMain(QWidget *parent) : QMainWindow(parent), m_workspace(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    m_workspace->setObjectName(QStringLiteral("MDIWorkspace"));
    setCentralWidget(m_workspace);
    setWindowTitle(QCoreApplication::applicationName());
    resize(1024, 720);
}

} // namespace shell
