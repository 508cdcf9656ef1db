#pragma once

#include <QWidget>

class QToolButton;

namespace ui {

// A flat picture button with an optional drop-down part (the arrow beside it). A click on the
// button raises clicked(); a click on the arrow raises dropDown() and no click; the pointer moving
// over either part raises mouseMoved(). The plain style hides the arrow: nothing drops down then.
class FlatButton : public QWidget {
    Q_OBJECT
public:
    explicit FlatButton(const QString &objectName, const QString &text = QString(), QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setIcon(const QIcon &icon);

    // True: the arrow part is shown and raises dropDown().
    void setDropDownStyle(bool on);
    bool dropDownStyle() const { return m_dropDown; }

    // The two parts, for tests and layouts: "<name>_button" and "<name>_arrow".
    QToolButton *button() const { return m_button; }
    QToolButton *arrow() const { return m_arrow; }

    // Presses the button as the clerk would (runs clicked()).
    void click();

signals:
    void clicked();
    void dropDown();
    void mouseMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *m_button;
    QToolButton *m_arrow;
    bool m_dropDown = false;
};

} // namespace ui
