#pragma once

#include <QString>

namespace core {

// The desktop's calculator: the program named by the workstation setting "Workstation/Calculator",
// else the first calculator found on PATH; empty when there is none. `preferred`, when given, wins.
QString calculatorProgram(const QString &preferred = QString());

// Starts the calculator as a program of its own (never through a shell) without waiting for it.
// When none is found or it cannot start, the clerk is told so.
void startCalculator(const QString &preferred = QString());

} // namespace core
