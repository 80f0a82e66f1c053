#pragma once
// What both end-to-end harnesses (StrydeSession, DesktopSession) do on the X
// display they run the program on: start Xvfb, run xdotool, list the
// program's shown windows, grab the screen, wait for a picture at rest or for
// the window to take the pointer, read the HID trace, end a process and keep
// a screenshot.

#include <QColor>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <functional>

// A picture at rest is the same in every grab over this time.
constexpr int kPictureRestMs = 250;

// Starts Xvfb with a screen of `screen` pixels and `extraArguments`; its
// standard error goes to `logPath`. Xvfb picks a free display itself and
// names it once it takes connections: a number chosen here could be taken by
// another test's server (or end with it) before this one starts. -noreset
// keeps it from resetting whenever its last client leaves (each xdotool
// call), when a connection made meanwhile fails. The display (":93"), or
// empty with `error` set.
QString startXvfb(QProcess& xvfb, const QString& logPath, const QSize& screen, const QStringList& extraArguments,
                  QString* error);

// Asks `p` to end, then kills it when it has not ended within 5 s.
void endProcess(QProcess& p);

// Runs xdotool on `display`: false with `error` set when it failed; its
// standard output in `output` when given.
bool runXdotool(const QString& display, const QStringList& args, QString* output = nullptr, QString* error = nullptr);

// The shown (mapped) windows of process `pid` on `display`, screen coordinates.
struct ShownWindow {
    quint64 id = 0;
    QRect geometry;
};
QList<ShownWindow> shownWindowsOf(const QString& display, qint64 pid, QString* error = nullptr);

// Press at (x0, y0), move in `steps` steps to (x1, y1), release: `moveTo`
// takes window coordinates, `button` presses (true) or releases the left button.
bool dragPointer(const std::function<bool(int, int)>& moveTo, const std::function<bool(bool)>& button, int x0, int y0,
                 int x1, int y1, int steps);

// The whole screen of the X server `display` (":93"); null when it cannot be read.
QImage grabX11Screen(const QString& display);
// The colour at `p` of `screen`; invalid outside it.
QColor pixelOf(const QImage& screen, const QPoint& p);

// Whether `c` is within `tolerance` of `expected` on every channel (false for an invalid colour).
bool colorNear(const QColor& c, const QColor& expected, int tolerance);

// Polls `grab` until one picture (or `restArea` of it) has stayed the same for
// kPictureRestMs and `shows` holds of the whole picture. The time runs from
// the first grab that showed it, so a program that paints late (a loaded
// machine) only makes the wait longer.
bool waitForPictureAtRest(const std::function<QImage()>& grab, const std::function<bool(const QImage&)>& shows,
                          int timeoutMs, const QRect& restArea = QRect());

// Waits until the main screen takes the pointer again. A Save, a Reset or a
// profile switch locks the window until its last write is done, and a click
// meanwhile is lost. The proof is the Macro Editor entry lighting up under
// the pointer, which a locked window never shows: the pointer is moved to and
// fro over it, since a locked window also misses the moves, and a window that
// is free again lights what is under the pointer only on its next move. Then
// the pointer leaves for an empty spot and the entry is dark again. Needs the
// main screen without a dialog; `moveTo` and `pixel` take window coordinates.
bool waitUntilPointerTaken(const std::function<bool(int, int)>& moveTo, const std::function<QColor(int, int)>& pixel,
                           int timeoutMs);

// build/screenshots/<name>.png.
bool saveScreenshotImage(const QImage& image, const QString& name);

// The text of a file; empty when it cannot be read.
QString fileText(const QString& path);

// The lines of the HID trace at `tracePath` from line `from` on.
QStringList traceFileLines(const QString& tracePath, int from = 0);

// The frames (as commandFramesOf gives them) that start with one of
// `prefixes`, each cut to its first `keep` characters (whole when keep < 0).
QStringList framesStarting(const QStringList& frames, const QStringList& prefixes, int keep = -1);

// Waits for a command frame starting with `prefix` in the trace at `tracePath`, from line `from` on.
bool waitForTraceCommand(const QString& tracePath, const QString& prefix, int from, int timeoutMs);
