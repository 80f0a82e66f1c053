/*
 * Helpers for driving a program on an Xvfb display. They start the server and read back the
 * display it picks, and run xdotool with DISPLAY set. They list a process's mapped windows from
 * xdotool's KEY=value geometry output, grab the root window through Xlib, and poll grabs until the
 * picture stays still. Every wait is built on QTest::qWaitFor, which keeps processing events
 * between polls. The trace helpers reread the HID trace file on each call, so a caller takes a
 * line count first and then waits for frames after it.
 */
#include "x11_probe.h"

#include "qml/support/run_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QTest>

// Xlib last: its macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

QString startXvfb(QProcess& xvfb, const QString& logPath, const QSize& screen, const QStringList& extraArguments,
                  QString* error)
{
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    // Its warnings go to a file: a pipe nobody reads could fill and stop it.
    xvfb.setStandardErrorFile(logPath);
    // -displayfd 1 makes Xvfb write the display number it chose, followed by a newline, to its
    // standard output, which is read below.
    xvfb.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                   QStringLiteral("-screen"), QStringLiteral("0"),
                                                   QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                                   QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                   QStringLiteral("-noreset")}
                                           + extraArguments);
    QByteArray announced;
    // Output is accumulated because it may arrive in pieces; the wait ends on a full line or when
    // Xvfb exits. For example, "93\n" trims to 93 and gives ":93".
    const bool named = xvfb.waitForStarted(5000) && QTest::qWaitFor([&] {
        announced += xvfb.readAllStandardOutput();
        return announced.contains('\n') || xvfb.state() == QProcess::NotRunning;
    }, 10000);
    bool isNumber = false;
    const int display = announced.trimmed().toInt(&isNumber);
    // A timeout, a line that is not a number, or an Xvfb that has already ended all count as
    // failure, and Xvfb's log becomes the error text.
    if (!named || !isNumber || xvfb.state() != QProcess::Running) {
        if (error)
            *error = QStringLiteral("Xvfb did not start: ") + fileText(logPath);
        return QString();
    }
    return QStringLiteral(":%1").arg(display);
}

void endProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        // The second wait lets the killed process finish so its state is NotRunning before return.
        p.waitForFinished(5000);
    }
}

bool runXdotool(const QString& display, const QStringList& args, QString* output, QString* error)
{
    QProcess p;
    // The test's own environment is kept, so PATH still finds xdotool; only DISPLAY is replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    // A timeout, a crash or a nonzero exit code all count as failure; `output` is filled only on
    // success.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) {
            *error = QStringLiteral("xdotool %1 failed: %2").arg(args.join(QLatin1Char(' ')),
                                                                QString::fromLocal8Bit(p.readAllStandardError()));
        }
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

QList<ShownWindow> shownWindowsOf(const QString& display, qint64 pid, QString* error)
{
    QList<ShownWindow> windows;
    QString ids;
    // --onlyvisible keeps only mapped windows; the output is one decimal window id per line.
    if (!runXdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(pid)}, &ids, error))
        return windows;
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString shell;
        // (A window can go between the search and this question.)
        if (!runXdotool(display, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, &shell, error))
            continue;
        QMap<QString, int> g;
        // Each line is KEY=value, such as "X=1050"; a key that is missing reads as 0 through
        // value().
        for (const QString& line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                g.insert(line.left(eq), line.mid(eq + 1).toInt());
        }
        windows << ShownWindow{id.toULongLong(), QRect(g.value(QStringLiteral("X")), g.value(QStringLiteral("Y")),
                                                        g.value(QStringLiteral("WIDTH")), g.value(QStringLiteral("HEIGHT")))};
    }
    return windows;
}

bool dragPointer(const std::function<bool(int, int)>& moveTo, const std::function<bool(bool)>& button, int x0, int y0,
                 int x1, int y1, int steps)
{
    if (!moveTo(x0, y0) || !button(true))
        return false;
    for (int i = 1; i <= steps; ++i) {
        // Integer division puts step i at i/steps of the way, so the last step lands exactly on
        // (x1, y1). For example, x0=100, x1=200, steps=8, i=3 gives 100+300/8 = 137. With steps 0
        // the loop is skipped and the release happens at the start point.
        if (!moveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps))
            return false;
    }
    return button(false);
}

QImage grabX11Screen(const QString& display)
{
    Display* dpy = XOpenDisplay(display.toLatin1().constData());
    if (!dpy)
        return QImage();
    const int screen = DefaultScreen(dpy);
    const int w = DisplayWidth(dpy, screen);
    const int h = DisplayHeight(dpy, screen);
    // Only a 32-bit-per-pixel image is converted; any other layout leaves the result null.
    XImage* image = XGetImage(dpy, RootWindow(dpy, screen), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    QImage result;
    if (image && image->bits_per_pixel == 32) {
        // copy() detaches the QImage from image->data, which XDestroyImage frees just below.
        result = QImage(reinterpret_cast<const uchar*>(image->data), w, h, image->bytes_per_line,
                        QImage::Format_RGB32).copy();
    }
    if (image)
        XDestroyImage(image);
    XCloseDisplay(dpy);
    return result;
}

QColor pixelOf(const QImage& screen, const QPoint& p)
{
    // A point outside the image gives an invalid colour, which colorNear always rejects.
    return screen.valid(p) ? QColor(screen.pixel(p)) : QColor();
}

bool colorNear(const QColor& c, const QColor& expected, int tolerance)
{
    return c.isValid() && qAbs(c.red() - expected.red()) <= tolerance
           && qAbs(c.green() - expected.green()) <= tolerance && qAbs(c.blue() - expected.blue()) <= tolerance;
}

bool waitForPictureAtRest(const std::function<QImage()>& grab, const std::function<bool(const QImage&)>& shows,
                          int timeoutMs, const QRect& restArea)
{
    QImage last;
    QElapsedTimer sameFor;
    return QTest::qWaitFor([&] {
        const QImage now = grab();
        if (now.isNull())
            return false;
        const QImage part = restArea.isNull() ? now : now.copy(restArea);
        // Any change restarts the rest timer. The first grab always differs from the null `last`,
        // so at least two grabs kPictureRestMs apart are needed.
        if (part != last) {
            last = part;
            sameFor.start();
            return false;
        }
        // `shows` is judged on the whole picture even when only restArea had to be still.
        return sameFor.elapsed() >= kPictureRestMs && shows(now);
    }, timeoutMs);
}

bool waitUntilPointerTaken(const std::function<bool(int, int)>& moveTo, const std::function<QColor(int, int)>& pixel,
                           int timeoutMs)
{
    // The pointer goes over the entry's text; the colour is read right of
    // it, away from where a compositor draws the pointer.
    const QPoint over(130, 402);
    const QPoint fill(200, 396);
    const QColor lit(0xb2, 0x08, 0x08);
    const QPoint empty(500, 600);
    int moves = 0;
    // Each poll moves the pointer alternately 0 and 6 pixels right of `over`, so every poll is a
    // real move even if the window missed the previous one.
    const bool taken = QTest::qWaitFor([&] {
        return moveTo(over.x() + (moves++ % 2) * 6, over.y()) && colorNear(pixel(fill.x(), fill.y()), lit, 24);
    }, timeoutMs);
    // After the pointer leaves, this waits up to 5 s for the fill to lose the lit colour, so the
    // caller starts with no entry highlighted.
    return taken && moveTo(empty.x(), empty.y())
           && QTest::qWaitFor([&] { return !colorNear(pixel(fill.x(), fill.y()), lit, 24); }, 5000);
}

bool saveScreenshotImage(const QImage& image, const QString& name)
{
    // STRYDE_BIN_DIR is pasted in as a string literal; cleanPath folds the "/..", giving a
    // screenshots directory beside bin.
    const QString dir = QDir::cleanPath(QStringLiteral(STRYDE_BIN_DIR "/../screenshots"));
    QDir().mkpath(dir);
    // The directory is created even for a null image, which is then refused without a file being
    // written.
    return !image.isNull() && image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString fileText(const QString& path)
{
    QFile f(path);
    // An unreadable file yields an empty string, which cannot be told apart from an empty file.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

QStringList traceFileLines(const QString& tracePath, int from)
{
    QFile f(tracePath);
    // A negative `from` is clamped to 0; a `from` past the end gives an empty list.
    return f.open(QIODevice::ReadOnly) ? traceLinesOf(f.readAll()).mid(qMax(0, from)) : QStringList();
}

QStringList framesStarting(const QStringList& frames, const QStringList& prefixes, int keep)
{
    QStringList found;
    for (const QString& f : frames) {
        for (const QString& p : prefixes) {
            // A frame is added at most once, on the first matching prefix; with keep < 0, left()
            // returns the whole frame.
            if (f.startsWith(p)) {
                found << f.left(keep);
                break;
            }
        }
    }
    return found;
}

bool waitForTraceCommand(const QString& tracePath, const QString& prefix, int from, int timeoutMs)
{
    return QTest::qWaitFor([&] {
        // `from` counts trace lines, not frames, which matches the mark from traceMark().
        return !framesStarting(commandFramesOf(traceFileLines(tracePath, from)), {prefix}).isEmpty();
    }, timeoutMs);
}
