#pragma once

#include <QString>

#include <functional>

// The program's console lines: results and progress on standard output, failures on standard
// error, in the local 8-bit encoding, each flushed at once so that a reader of a pipe sees
// them as they happen.
class CConsole
{
public:
    CConsole() = delete;

    static void out(const QString &line);
    static void err(const QString &line);
    // Without a line end, for the progress row of an update.
    static void outText(const QString &text);
    static void errText(const QString &text);

    // After a write or flush of standard output failed (a full disk, a closed pipe): writes
    // one line on standard error saying so and returns true; the program then ends with 1.
    static bool reportOutputFailure();
    // Called once, at the first write that finds standard output's reader gone (a closed
    // pipe): an option that would print on for ever ends then.
    static void setOutputClosedHandler(std::function<void()> handler);
};
