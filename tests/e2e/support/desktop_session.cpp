/*
 * Drives the real program end to end on a nested desktop. start() brings up Xvfb, then Weston or
 * Openbox on it when asked, then the program with the environment from programEnvironment(), and
 * waits for its main screen. A Wayland client has no X window, so the program's window is found by
 * scanning screenshots of the X display for rows and columns that differ from the desktop's known
 * background; m_window keeps the last rectangle found. Pointer actions turn logical window
 * coordinates into X display pixels through toScreen() and go through xdotool, and pixel checks
 * use the same conversion. stop(), also run by the destructor, ends the program first and Xvfb
 * last.
 */
#include "desktop_session.h"

#include "qml/support/run_files.h"
#include "x11_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Xlib last: its macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Weston's desktop: one plain colour, no panel, no animation, no screen lock.
const QColor kWestonBackground(0x20, 0x40, 0x60);
// startWeston writes this into the data copy as weston.ini. Its background-color must stay equal
// to kWestonBackground at full alpha: start() uses that colour both to decide Weston is ready and
// to tell the program's window from the desktop.
const char kWestonIni[] =
    "[core]\n"
    "idle-time=0\n"
    "[shell]\n"
    "background-color=0xff204060\n"
    "panel-position=none\n"
    "locking=false\n"
    "animation=none\n"
    "close-animation=none\n"
    "startup-animation=none\n"
    "focus-animation=none\n";
// Weston creates this socket inside m_runtime. startWeston polls for the file, and
// programEnvironment hands the name to the program as WAYLAND_DISPLAY.
const QString kWestonSocket = QStringLiteral("wayland-stryde-e2e");
// A row or column of the window has at least this many pixels that are not
// the background; the pointer, which Weston draws into its output, has fewer.
constexpr int kWindowLine = 100;

} // namespace

DesktopSession::DesktopSession() = default;

// Ends the started processes even when a test returns early after a failed check.
DesktopSession::~DesktopSession() { stop(); }

// QTest::qWaitFor keeps processing events between polls, so QProcess states and outputs stay
// current. It returns true as soon as the condition holds and false once timeoutMs has passed.
bool DesktopSession::waitFor(const std::function<bool()>& condition, int timeoutMs) const
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// The steps run in a fixed order because each one reads state set by the one before. m_display
// comes from Xvfb and is needed by Weston, Openbox and the program. m_background must be set
// before startWeston, which compares screenshots against it. m_waylandSocket and m_instanceId must
// be set before programEnvironment() runs.
bool DesktopSession::start(const Options& options)
{
    m_options = options;
    // Both temporary folders are made when the object is built, so a failure shows up here, before
    // any process starts.
    if (!m_data.isValid() || !m_runtime.isValid()) {
        m_error = QStringLiteral("cannot make the data copy or the runtime folder");
        return false;
    }
    // Sets XDG_RUNTIME_DIR to mode 0700, which is the owner-only access that runtime directory is
    // expected to have.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!startXvfb())
        return false;
    // Plain X11 desktops show Xvfb's black root, which -br asks for in startXvfb.
    m_background = options.desktop == Weston ? kWestonBackground : QColor(Qt::black);
    if (options.desktop == Weston && !startWeston())
        return false;
    if (options.desktop == X11Openbox && !startOpenbox())
        return false;

    m_tracePath = m_data.path(QStringLiteral("trace.txt"));
    // The id is made from the test's process id and the display number without its colon. For
    // example, pid 4242 on ":99" gives "stryde-desktop-e2e-4242-99".
    m_instanceId = QStringLiteral("stryde-desktop-e2e-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_display.mid(1));
    m_app.setProcessEnvironment(programEnvironment());
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    // --hid-trace makes the virtual mouse write what it receives to m_tracePath, which the trace
    // helpers below read.
    m_app.start(QStringLiteral(STRYDE_BIN_DIR "/stryde"),
                QStringList{QStringLiteral("--virtual-mouse"), QStringLiteral("--hid-trace"), m_tracePath,
                            QStringLiteral("--data-dir"), m_data.root()} + options.arguments);
    if (!m_app.waitForStarted(5000)) {
        m_error = QStringLiteral("stryde did not start");
        return false;
    }
    // Any correctly sized rectangle that stands still is accepted here. The pixel check that
    // follows, at window point (968, 620) with tolerance 24, then waits for the main screen.
    if (!waitForWindow([](const QRect&) { return true; }, options.readyTimeoutMs)) {
        m_error = QStringLiteral("no window of stryde appeared; output: ") + programOutput() + westonLog();
        return false;
    }
    // The main screen is up when the Save button shows its resting face.
    if (!waitForPixel(1024 - 24 - 32, 640 - 8 - 12, QColor(0x09, 0x34, 0x7f), 24, options.readyTimeoutMs)) {
        m_error = QStringLiteral("the main screen did not appear; output: ") + programOutput();
        return false;
    }
    return true;
}

// The free function ::startXvfb picks the display and fills m_error on failure. An empty name
// means Xvfb did not come up.
bool DesktopSession::startXvfb()
{
    // -br gives it a black root, the background the window is told from.
    m_display = ::startXvfb(m_xvfb, m_data.path(QStringLiteral("xvfb.log")), m_options.screen, {QStringLiteral("-br")},
                            &m_error);
    return !m_display.isEmpty();
}

bool DesktopSession::startWeston()
{
    // The path is built separately because writeFile takes a name relative to the data copy, while
    // Weston needs the full path in --config.
    const QString ini = m_data.path(QStringLiteral("weston.ini"));
    if (!m_data.writeFile(QStringLiteral("weston.ini"), QByteArray(kWestonIni))) {
        m_error = QStringLiteral("cannot write weston.ini");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Removing this keeps Weston from seeing a compositor of the session that runs the tests. With
    // DISPLAY pointing at Xvfb, the x11 backend opens its output there.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_weston.setProcessEnvironment(env);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    // westonLog() appends this file to Weston's own --log file.
    m_weston.setStandardOutputFile(m_data.path(QStringLiteral("weston-output.log")));
    // The pixman renderer: Xvfb has no GPU.
    m_weston.start(QStringLiteral("weston"),
                   {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                    QStringLiteral("--width=%1").arg(m_options.screen.width()),
                    QStringLiteral("--height=%1").arg(m_options.screen.height()),
                    QStringLiteral("--socket=") + kWestonSocket, QStringLiteral("--config=") + ini,
                    QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + m_data.path(QStringLiteral("weston.log"))});
    // Ready once it listens and its desktop (the shell's background) is drawn.
    const QString socket = QDir(m_runtime.path()).filePath(kWestonSocket);
    // Readiness has three parts: the process still runs, the socket file exists, and two pixels
    // near opposite corners of the display already show m_background. For example, on the default
    // 1600 x 1000 screen the pixels are (1, 1) and (1598, 998).
    const bool ready = m_weston.waitForStarted(5000) && waitFor([&] {
        if (m_weston.state() != QProcess::Running || !QFileInfo::exists(socket))
            return false;
        // (Away from the middle, where Weston draws the pointer.)
        const QImage screen = grabScreen();
        // screen.valid guards against a null or tiny screenshot, such as one taken while Xvfb is
        // still busy.
        const QPoint corner(screen.width() - 2, screen.height() - 2);
        return screen.valid(corner) && QColor(screen.pixel(corner)) == m_background
               && QColor(screen.pixel(1, 1)) == m_background;
    }, 20000);
    if (!ready) {
        m_error = QStringLiteral("Weston did not come up: ") + westonLog();
        return false;
    }
    // Set only on success; programEnvironment() uses it for WAYLAND_DISPLAY.
    m_waylandSocket = kWestonSocket;
    return true;
}

bool DesktopSession::startOpenbox()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.setStandardOutputFile(m_data.path(QStringLiteral("openbox.log")));
    m_windowManager.start(QStringLiteral("openbox"), {});
    // Up once it names itself on the root window, as window managers do.
    const bool ready = m_windowManager.waitForStarted(5000) && waitFor([&] {
        if (m_windowManager.state() != QProcess::Running)
            return false;
        // Each poll opens and closes its own connection, so no Xlib state is carried between polls
        // or kept after the wait.
        Display* dpy = XOpenDisplay(m_display.toLatin1().constData());
        if (!dpy)
            return false;
        const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads at most one 32-bit item. The check needs exactly one item to be returned, whatever
        // its type, and does not verify the window it names.
        const bool named = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType, &type,
                                              &format, &items, &after, &data) == Success && items == 1;
        if (data)
            XFree(data);
        XCloseDisplay(dpy);
        return named;
    }, 20000);
    // The error carries openbox.log, which the process's merged output goes to.
    if (!ready)
        m_error = QStringLiteral("Openbox did not come up: ") + fileText(m_data.path(QStringLiteral("openbox.log")));
    return ready;
}

// Starts from the test's own environment and overrides whatever could make the program leave this
// display, touch the user's settings, or change its size.
QProcessEnvironment DesktopSession::programEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program's desktop settings land in the data copy.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_data.path(QStringLiteral("desktop-config")));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("STRYDE_INSTANCE_ID"), m_instanceId);
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Scale variables from the host would change the window's pixel size and break the exact size
    // match in findWindow. Activation tokens belong to whatever launched the tests.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_ENABLE_HIGHDPI_SCALING", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        env.remove(QString::fromLatin1(name));
    // The scale is applied only when it differs from 1. For example, 1.5 makes the window 1536 x
    // 960 on the display.
    if (m_options.scale != 1.0)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(m_options.scale));
    // On Weston the program is a Wayland client on Weston's socket in m_runtime. The other branch
    // forces xcb and drops Wayland hints so Qt cannot pick a host compositor.
    if (m_options.desktop == Weston) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    }
    return env;
}

// Runs clients before their servers: the program, then Weston and Openbox, then the X server they
// all draw on.
void DesktopSession::stop()
{
    endProcess(m_app);
    endProcess(m_weston);
    endProcess(m_windowManager);
    endProcess(m_xvfb);
}

// readAll() drains the channel, so the text is added to m_output and each call returns everything
// read so far.
QString DesktopSession::programOutput()
{
    m_output += m_app.readAll();
    return QString::fromLocal8Bit(m_output);
}

// Both files are read fresh on every call, so the result also covers output written after start().
QString DesktopSession::westonLog() const
{
    return fileText(m_data.path(QStringLiteral("weston.log")))
           + fileText(m_data.path(QStringLiteral("weston-output.log")));
}

// Uses the same environment as the running program, including STRYDE_INSTANCE_ID and the data
// copy, with the caller's entries added last so they win. It is run without --hid-trace, so
// m_tracePath is left to the first program.
int DesktopSession::runSecondCopy(const QMap<QString, QString>& environment, QString* output, int timeoutMs)
{
    QProcessEnvironment env = programEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(STRYDE_BIN_DIR "/stryde"),
                 {QStringLiteral("--virtual-mouse"), QStringLiteral("--data-dir"), m_data.root()});
    // A copy still running at the timeout is ended, and the call reports -1.
    if (!second.waitForFinished(timeoutMs)) {
        endProcess(second);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(second.readAll());
    // A crash also yields -1, so a caller cannot tell a crash from a timeout.
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

// --- the window ---------------------------------------------------------------------

QRect DesktopSession::findWindow(const QImage& screen) const
{
    // A failed grab gives a null image and reads as no window.
    if (screen.isNull())
        return QRect();
    const QRgb background = m_background.rgb();
    QVector<int> rows(screen.height()), columns(screen.width());
    for (int y = 0; y < screen.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            // Each scanline is read as 32-bit pixels. OR-ing in full alpha compares only RGB,
            // since QColor::rgb() always has alpha 0xff.
            if ((line[x] | 0xff000000) != background) {
                ++rows[y];
                ++columns[x];
            }
        }
    }
    // Gives the first and last index whose count reaches kWindowLine, and false when none does.
    // Lines in between need not qualify.
    auto extent = [](const QVector<int>& counts, int* first, int* last) {
        *first = -1;
        for (int i = 0; i < counts.size(); ++i) {
            if (counts[i] >= kWindowLine) {
                if (*first < 0)
                    *first = i;
                *last = i;
            }
        }
        return *first >= 0;
    };
    int top = 0, bottom = 0, left = 0, right = 0;
    if (!extent(rows, &top, &bottom) || !extent(columns, &left, &right))
        return QRect();
    // QRect built from two corner points includes both edges. For example, left 288 and right 1311
    // give width 1024.
    const QRect found(QPoint(left, top), QPoint(right, bottom));
    // A rectangle of any other size counts as no window. This rejects partial draws, decorations,
    // or anything else differing from the background.
    const QSize expected(qRound(1024 * m_options.scale), qRound(640 * m_options.scale));
    return found.size() == expected ? found : QRect();
}

// last starts invalid, so at least two screenshots are always taken. m_window changes only when
// accept also agrees.
bool DesktopSession::waitForWindow(const std::function<bool(const QRect&)>& accept, int timeoutMs)
{
    // Found the same on two screenshots in a row: it stands still.
    QRect last;
    return waitFor([&] {
        const QRect now = findWindow(grabScreen());
        const bool still = now.isValid() && now == last;
        last = now;
        if (!still || !accept(now))
            return false;
        m_window = now;
        return true;
    }, timeoutMs);
}

// Any screenshot without a correctly sized rectangle counts, including a failed grab.
bool DesktopSession::waitForNoWindow(int timeoutMs)
{
    return waitFor([&] { return !findWindow(grabScreen()).isValid(); }, timeoutMs);
}

// --- pointer and keys -------------------------------------------------------------

QPoint DesktopSession::toScreen(int x, int y) const
{
    // For example, at scale 1.5 with the window at (100, 50), the logical point (10, 20) maps to
    // (115, 80).
    return m_window.topLeft() + QPoint(qRound(x * m_options.scale), qRound(y * m_options.scale));
}

bool DesktopSession::xdotool(const QStringList& args)
{
    // On failure runXdotool writes to m_error, so error() explains a false result.
    return runXdotool(m_display, args, nullptr, &m_error);
}

bool DesktopSession::moveTo(int x, int y)
{
    const QPoint p = toScreen(x, y);
    // --sync makes xdotool wait until the pointer has arrived before returning.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y())});
}

bool DesktopSession::click(int x, int y, int button)
{
    // The button goes down and up where the pointer now is, so a failed move skips the click.
    return moveTo(x, y) && xdotool({QStringLiteral("click"), QString::number(button)});
}

bool DesktopSession::press(int x, int y)
{
    return moveTo(x, y) && xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool DesktopSession::release()
{
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool DesktopSession::drag(int x0, int y0, int x1, int y1, int steps)
{
    // Both move and button go through this session's helpers, so every step of the drag is scaled
    // through toScreen().
    return dragPointer([this](int x, int y) { return moveTo(x, y); },
                       [this](bool down) { return down ? xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}) : release(); },
                       x0, y0, x1, y1, steps);
}

// --- what is seen -----------------------------------------------------------------

QImage DesktopSession::grabScreen() const
{
    // The whole X display, including Weston's output and the pointer Weston draws into it.
    return grabX11Screen(m_display);
}

// Cuts m_window from a fresh screenshot, so the result is only as current as the last window
// search.
QImage DesktopSession::grabWindow() const { return grabScreen().copy(m_window); }

// Takes a whole new screenshot for each pixel.
QColor DesktopSession::pixel(int x, int y) const { return pixelOf(grabScreen(), toScreen(x, y)); }

bool DesktopSession::waitForPixel(int x, int y, const QColor& color, int tolerance, int timeoutMs)
{
    // The condition ignores the picture it is given and takes a new screenshot through pixelIs.
    return waitForRest([&] { return pixelIs(x, y, color, tolerance); }, timeoutMs);
}

bool DesktopSession::waitForPixelGone(int x, int y, const QColor& color, int tolerance, int timeoutMs)
{
    return waitForRest([&] { return !pixelIs(x, y, color, tolerance); }, timeoutMs);
}

bool DesktopSession::pixelIs(int x, int y, const QColor& color, int tolerance) const
{
    // colorNear, defined elsewhere, compares the two colours against the tolerance.
    return colorNear(pixel(x, y), color, tolerance);
}

// Only grabWindow() is watched for rest, so motion outside m_window is ignored.
bool DesktopSession::waitForRest(const std::function<bool()>& shows, int timeoutMs)
{
    // As StrydeSession's: a busy indicator, an opening list or a closing
    // dialog still moves.
    return waitForPictureAtRest([this] { return grabWindow(); }, [&](const QImage&) { return shows(); }, timeoutMs);
}

// Moves and samples in window coordinates, so the same scaling as every other call applies.
bool DesktopSession::waitUntilIdle(int timeoutMs)
{
    return waitUntilPointerTaken([this](int x, int y) { return moveTo(x, y); },
                                 [this](int x, int y) { return pixel(x, y); }, timeoutMs);
}

bool DesktopSession::saveScreen(const QString& name) const
{
    // Saves the whole display, useful when the window is not found where it is expected.
    return saveScreenshotImage(grabScreen(), name);
}

bool DesktopSession::saveScreenshot(const QString& name) const
{
    return saveScreenshotImage(grabWindow(), name);
}

// --- what reached the mouse -------------------------------------------------------

QStringList DesktopSession::traceLines(int from) const { return traceFileLines(m_tracePath, from); }

// Keeps only command frames among trace lines from index from on. traceMark() gives a from that
// skips earlier lines.
QStringList DesktopSession::commands(int from) const { return commandFramesOf(traceLines(from)); }

bool DesktopSession::waitForCommand(const QString& prefix, int from, int timeoutMs) const
{
    // Reads the trace file itself rather than the cached lines, so commands written while waiting
    // are seen.
    return waitForTraceCommand(m_tracePath, prefix, from, timeoutMs);
}
