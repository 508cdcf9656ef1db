#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

// A control of a window by its name; a missing one fails the test.
template <typename T>
T *child(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

inline void click(QWidget &w, const QString &name)
{
    if (auto *b = child<QAbstractButton>(w, name))
        b->click();
}

} // namespace testing_support
