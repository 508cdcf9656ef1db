#pragma once

#include <QMainWindow>

class QMdiArea;

namespace shell {

// The program's main window: child windows live in its workspace.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    QMdiArea *workspace() const { return m_workspace; }

private:
    QMdiArea *m_workspace;
};

} // namespace shell
