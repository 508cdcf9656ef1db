#pragma once

#include <QPointer>
#include <QToolButton>

class QLabel;

namespace ui {

// A flat picture button with an optional drop-down part (the arrow at its side). A click on the
// button raises clicked(); a press on the arrow, or Alt+Down or F4 on the focused button (as on a
// drop-down box), raises dropDown() and no click; the pointer moving over it raises mouseMoved().
// The plain style has no arrow: nothing drops down then.
class FlatButton : public QToolButton {
    Q_OBJECT
public:
    explicit FlatButton(const QString &objectName, const QString &text = QString(), QWidget *parent = nullptr);

    // True: the arrow part is shown and raises dropDown().
    void setDropDownStyle(bool on);
    bool dropDownStyle() const { return m_dropDown; }
    // Where the arrow part lies (empty in the plain style).
    QRect arrowRect() const;
    // Where what drops down opens: under the button, on the screen.
    QPoint dropDownPoint() const;
    // The caption shown with the button answers the pointer as the button does: a click on it
    // clicks the enabled button, and moving over it raises mouseMoved().
    void setCaption(QLabel *caption);

signals:
    void dropDown();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_dropDown = false;
    QPointer<QLabel> m_caption;
};

} // namespace ui
