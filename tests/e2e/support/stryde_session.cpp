/*
 * Drives the real program end to end on a bare Xvfb display. start() writes the chosen settings
 * into a fresh data copy, starts Xvfb at 1280 x 800, optionally starts a tray host and a
 * notification daemon on a private bus, then starts the program and waits as far as Options::ready
 * asks. The program's window is found as a real X window of exactly 1024 x 640 belonging to its
 * process; its rectangle and id are kept, and all pointer and pixel calls use unscaled window
 * coordinates. Settings, desktop settings, trace lines and received notices are read back from
 * files in the data copy.
 */
#include "stryde_session.h"

#include "qml/support/run_files.h"
#include "x11_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTest>
#include <algorithm>

// Xlib last: its macros clash with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

StrydeSession::StrydeSession() = default;

// Ends the started processes, dunst included, even when a test stops early.
StrydeSession::~StrydeSession() { stop(); }

bool StrydeSession::waitFor(const std::function<bool()>& condition, int timeoutMs) const
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Settings are written before any process starts, because the program reads them when it starts.
// The tray host and notification daemon come before the program, so it meets them at startup.
bool StrydeSession::start(const Options& options)
{
    if (!m_data.isValid()) {
        m_error = QStringLiteral("cannot copy the data folder");
        return false;
    }
    // apConfig.bin is written through QSettings in INI format, whatever its extension.
    const QString apConfig = m_data.path(QStringLiteral("modules/setting/apConfig.bin"));
    {
        // The inner scope destroys the QSettings, which writes the file before the program is
        // launched.
        QSettings s(apConfig, QSettings::IniFormat);
        // Any family other than 560 is stored as 553.
        s.setValue(QStringLiteral("mouse/icType"), QString::number(options.family == 560 ? 560 : 553));
        if (!options.language.isEmpty())
            s.setValue(QStringLiteral("common/language"), options.language);
    }
    // Keys are paths relative to the data copy. writeSettings, defined elsewhere, applies each map
    // of values to its file.
    for (auto it = options.files.cbegin(); it != options.files.cend(); ++it)
        writeSettings(m_data.path(it.key()), it.value());

    // Fixed at 1280 x 800 so the 1024 x 640 window always fits. Xvfb's default root colour is
    // kept, unlike in DesktopSession.
    m_display = startXvfb(m_xvfb, m_data.path(QStringLiteral("xvfb.log")), QSize(1280, 800), {}, &m_error);
    if (m_display.isEmpty())
        return false;
    if (options.trayHost && !startTrayHost())
        return false;
    if (options.notificationDaemon) {
        if (!startNotificationDaemon())
            return false;
    } else {
        // A bus address that leads nowhere: the program's notices are logged
        // and never reach the desktop of whoever runs the tests.
        m_busAddress = QStringLiteral("unix:path=") + m_data.path(QStringLiteral("no-session-bus"));
    }

    // The program appends what reaches the virtual mouse here. traceLines, commands and
    // waitForCommand read it.
    m_tracePath = m_data.path(QStringLiteral("trace.txt"));
    // desktopEnvironment() sends gsettings writes to the data copy. The lines below pin the
    // program to this X display and the chosen bus.
    QProcessEnvironment env = desktopEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The program runs on this X display alone, whatever session started the tests.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    // The pid and display number make the id unique per test process and display, so parallel runs
    // do not meet each other.
    env.insert(QStringLiteral("STRYDE_INSTANCE_ID"),
               QStringLiteral("stryde-e2e-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_display.mid(1)));
    m_app.setProcessEnvironment(env);
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--virtual-mouse"), QStringLiteral("--hid-trace"), m_tracePath,
                     QStringLiteral("--data-dir"), m_data.root()};
    // --family is passed only for 560. 553 relies on the program's default and on icType in
    // apConfig.bin.
    if (options.family == 560)
        args << QStringLiteral("--family") << QStringLiteral("560");
    args << options.arguments;
    m_app.start(QStringLiteral(STRYDE_BIN_DIR "/stryde"), args);
    if (!m_app.waitForStarted(5000)) {
        m_error = QStringLiteral("stryde did not start");
        return false;
    }
    // The three stages stop at increasing points: the process started, the 1024 x 640 window
    // mapped, or the Save button at (968, 620) shown within tolerance 24.
    if (options.ready == Options::Ready::Started)
        return true;
    if (!findWindow(options.readyTimeoutMs))
        return false;
    if (options.ready == Options::Ready::Window)
        return true;
    // The main screen is up when the Save button shows its resting face.
    if (!waitForPixel(1024 - 24 - 32, 640 - 8 - 12, QColor(0x09, 0x34, 0x7f), 24, options.readyTimeoutMs)) {
        m_error = QStringLiteral("the main screen did not appear; output: ") + programOutput();
        return false;
    }
    return true;
}

void StrydeSession::stop()
{
    // dunst first (by its own id, which its starter wrote): dbus-run-session
    // then ends its bus by itself.
    if (m_notices.state() != QProcess::NotRunning) {
        QFile pidFile(m_data.path(QStringLiteral("dunst.pid")));
        // A missing or unreadable pid file gives 0, and nothing is killed by pid.
        const qint64 pid = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
        if (pid > 0)
            QProcess::execute(QStringLiteral("kill"), {QString::number(pid)});
    }
    // The program goes first, so it never outlives the tray host or bus it uses. Xvfb goes last,
    // since every other process draws on it.
    for (QProcess* p : {&m_app, &m_trayHost, &m_notices, &m_xvfb})
        endProcess(*p);
}

// readAll() drains the channel, so output is collected in m_output and each call returns all of it
// so far.
QString StrydeSession::programOutput()
{
    m_output += m_app.readAll();
    return QString::fromLocal8Bit(m_output);
}

bool StrydeSession::xdotool(const QStringList& args)
{
    return runXdotool(m_display, args, nullptr, &m_error);
}

// Searches the program's shown windows by its process id and keeps the first one of exactly 1024 x
// 640. Tray icons and dialogs of other sizes are skipped.
bool StrydeSession::findWindow(int timeoutMs)
{
    const bool found = waitFor([this] {
        for (const ShownWindow& w : shownWindowsOf(m_display, m_app.processId(), &m_error)) {
            // The size must match exactly; a scaled or decorated window is never taken.
            if (w.geometry.size() == QSize(1024, 640)) {
                m_window = w.geometry;
                m_windowId = w.id;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    // Adds whether Xvfb still runs and its log, to tell a program failure from a dead display.
    if (!found) {
        m_error = QStringLiteral("no 1024 x 640 window of stryde appeared; output: ") + programOutput()
                  + QStringLiteral("; Xvfb %1: ").arg(m_xvfb.state() == QProcess::Running ? "running" : "ended")
                  + xvfbLog();
    }
    return found;
}

bool StrydeSession::moveTo(int x, int y)
{
    // Window coordinates are added to m_window's top-left as is. For example, (10, 20) with the
    // window at (128, 80) becomes (138, 100).
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(m_window.x() + x),
                    QString::number(m_window.y() + y)});
}

bool StrydeSession::click(int x, int y, int button)
{
    return moveTo(x, y) && xdotool({QStringLiteral("click"), QString::number(button)});
}

bool StrydeSession::drag(int x0, int y0, int x1, int y1, int steps)
{
    // Pressing and releasing go straight to xdotool with button 1. Each move still goes through
    // moveTo.
    return dragPointer([this](int x, int y) { return moveTo(x, y); },
                       [this](bool down) {
                           return xdotool({down ? QStringLiteral("mousedown") : QStringLiteral("mouseup"),
                                           QStringLiteral("1")});
                       },
                       x0, y0, x1, y1, steps);
}

// keys is a single xdotool key argument, such as a combination joined with '+'.
bool StrydeSession::key(const QString& keys)
{
    return xdotool({QStringLiteral("key"), keys});
}

// Writes _NET_ACTIVE_WINDOW on the root window directly, the property a window manager would keep,
// so the program can be tested for reacting to focus changes without one.
bool StrydeSession::setActiveWindow(quint64 window)
{
    Display* dpy = XOpenDisplay(m_display.toLatin1().constData());
    if (!dpy)
        return false;
    const Atom active = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    // Xlib takes 32-bit format data as an array of long, so the id is widened to unsigned long.
    const unsigned long value = window;
    XChangeProperty(dpy, DefaultRootWindow(dpy), active, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    // XSync waits until the server has handled the change, so a check right after this call sees
    // the new value.
    XSync(dpy, False);
    XCloseDisplay(dpy);
    // True means only that the display opened; the property change itself is not checked.
    return true;
}

QImage StrydeSession::grabScreen() const
{
    return grabX11Screen(m_display);
}

QImage StrydeSession::grabWindow() const { return grabScreen().copy(m_window); }

// Takes a fresh screenshot for each pixel and offsets the point by m_window with no scaling.
QColor StrydeSession::pixel(int x, int y) const { return pixelOf(grabScreen(), m_window.topLeft() + QPoint(x, y)); }

namespace {

// Checks the point against the image first, so a picture too small or null gives false instead of
// reading out of range.
bool pixelIs(const QImage& window, int x, int y, const QColor& color, int tolerance)
{
    return window.valid(x, y) && colorNear(QColor(window.pixel(x, y)), color, tolerance);
}

} // namespace

bool StrydeSession::waitForRest(const std::function<bool(const QImage&)>& shows, int timeoutMs,
                                const QRect& restArea)
{
    // Only the window's part of the screen is watched for rest. restArea narrows the watched part
    // further where given.
    return waitForPictureAtRest([this] { return grabWindow(); }, shows, timeoutMs, restArea);
}

bool StrydeSession::waitForPixel(int x, int y, const QColor& color, int tolerance, int timeoutMs,
                                 const QRect& restArea)
{
    // The window's picture that came to rest is checked itself, not a new screenshot.
    return waitForRest([&](const QImage& w) { return pixelIs(w, x, y, color, tolerance); }, timeoutMs, restArea);
}

bool StrydeSession::waitForPixelGone(int x, int y, const QColor& color, int tolerance, int timeoutMs)
{
    // The point must lie inside the picture, so a missing window never reads as the colour being
    // gone.
    return waitForRest([&](const QImage& w) { return w.valid(x, y) && !pixelIs(w, x, y, color, tolerance); },
                       timeoutMs);
}

bool StrydeSession::waitUntilIdle(int timeoutMs)
{
    return waitUntilPointerTaken([this](int x, int y) { return moveTo(x, y); },
                                 [this](int x, int y) { return pixel(x, y); }, timeoutMs);
}

bool StrydeSession::saveScreenshot(const QString& name) const
{
    return saveScreenshotImage(grabWindow(), name);
}

QString StrydeSession::xvfbLog() const
{
    return fileText(m_data.path(QStringLiteral("xvfb.log")));
}

// XDG_CONFIG_HOME points at the data copy, so the keyfile backend writes there.
QProcessEnvironment StrydeSession::desktopEnvironment() const
{
    // The pointer settings the program applies (GNOME's, through gsettings)
    // land in a key file of the data copy instead of the user's dconf.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_data.path(QStringLiteral("desktop-config")));
    return env;
}

// Runs gsettings with the same keyfile environment as the program, so it reads back what the
// program set.
QString StrydeSession::desktopSetting(const QString& schema, const QString& key) const
{
    QProcess p;
    p.setProcessEnvironment(desktopEnvironment());
    p.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
    // A failure, a timeout after 10 s, or a non-zero exit all give an empty string.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    // The value is returned as gsettings prints it, for example with quotes around strings.
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QStringList StrydeSession::traceLines(int from) const { return traceFileLines(m_tracePath, from); }

QStringList StrydeSession::commands(int from) const { return commandFramesOf(traceLines(from)); }

bool StrydeSession::waitForCommand(const QString& prefix, int from, int timeoutMs) const
{
    return waitForTraceCommand(m_tracePath, prefix, from, timeoutMs);
}

QVariant StrydeSession::readSetting(const QString& file, const QString& key) const
{
    // freshSetting reads the file in the data copy each time, so changes the program made while
    // running are seen.
    return freshSetting(m_data.path(file), key);
}

// --- the desktop around the program ------------------------------------------------

bool StrydeSession::trayOwned() const
{
    // A tray host owns the _NET_SYSTEM_TRAY_S<screen> selection while it serves. For example,
    // screen 0 gives _NET_SYSTEM_TRAY_S0.
    Display* dpy = XOpenDisplay(m_display.toLatin1().constData());
    if (!dpy)
        return false;
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(dpy));
    const bool owned = XGetSelectionOwner(dpy, XInternAtom(dpy, name.constData(), False)) != None;
    XCloseDisplay(dpy);
    return owned;
}

bool StrydeSession::startTrayHost()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_trayHost.setProcessEnvironment(env);
    m_trayHost.setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier runs in the same data copy, for example after
    // stopTrayHost and a second start.
    m_trayHost.setStandardOutputFile(m_data.path(QStringLiteral("trayer.log")), QIODevice::Append);
    m_trayHost.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                                QStringLiteral("--height"), QStringLiteral("24")});
    // Starting is not enough: the tray counts only once the selection is owned, within 10 s.
    if (!m_trayHost.waitForStarted(5000) || !waitFor([this] { return trayOwned(); }, 10000)) {
        m_error = QStringLiteral("trayer did not take the tray: ") + fileText(m_data.path(QStringLiteral("trayer.log")));
        return false;
    }
    return true;
}

// Does nothing when no tray host runs. The program can then be checked for reacting to the tray
// going away.
void StrydeSession::stopTrayHost()
{
    if (m_trayHost.state() == QProcess::NotRunning)
        return;
    endProcess(m_trayHost);
    // Waits up to 5 s for the selection to be released; the result is not returned.
    waitFor([this] { return !trayOwned(); }, 5000);
}

bool StrydeSession::startNotificationDaemon()
{
    // dunst keeps a line of every notice it receives: a rule that matches all
    // of them runs a script with the notice in its environment.
    const QString log = m_data.path(QStringLiteral("notices.log"));
    const QString script = m_data.path(QStringLiteral("notice.sh"));
    const QString config = m_data.path(QStringLiteral("dunstrc"));
    const QString addressFile = m_data.path(QStringLiteral("dunst.bus"));
    // A bus that starts no service: nothing but this dunst can take the name.
    const QString busConfig = QStringLiteral(STRYDE_SOURCE_DIR "/tests/e2e/notification-bus/session.conf");
    {
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // Each notice becomes one "summary|body" line in notices.log, which notices() reads.
        f.write("#!/bin/sh\nprintf '%s|%s\\n' \"$DUNST_SUMMARY\" \"$DUNST_BODY\" >> '" + log.toLocal8Bit() + "'\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // The [keep] rule matches every summary, so the script runs for each notice.
        f.write("[global]\n    font = Noto Sans 10\n    width = 300\n    origin = top-right\n    offset = 10x40\n"
                "    notification_limit = 5\n"
                "[keep]\n    summary = \"*\"\n    script = \"" + script.toLocal8Bit() + "\"\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Dropping the host's bus address keeps dunst off the user's session bus. dbus-run-session
    // gives it the private one.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_notices.setProcessEnvironment(env);
    m_notices.setProcessChannelMode(QProcess::MergedChannels);
    m_notices.setStandardOutputFile(m_data.path(QStringLiteral("dunst.log")), QIODevice::Append);
    // The bus's address and dunst's own id, for the program and for stop().
    const QString inner = QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\" > '%1.tmp' && mv '%1.tmp' '%1' && "
                                         "echo $$ > '%2' && exec dunst -config '%3'")
                              .arg(addressFile, m_data.path(QStringLiteral("dunst.pid")), config);
    // Inside the new bus the shell writes the bus address through a temporary file and a rename,
    // so a reader never sees half a line. It then writes its own pid and execs dunst, which keeps
    // that pid for stop().
    m_notices.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--config-file=") + busConfig, QStringLiteral("--"),
                                                         QStringLiteral("sh"), QStringLiteral("-c"), inner});
    QFile address(addressFile);
    const bool up = m_notices.waitForStarted(5000) && waitFor([&] {
        // Returning true once the process has ended stops the wait early. The final Running check
        // then still makes up false.
        if (!address.exists() || m_notices.state() == QProcess::NotRunning)
            return m_notices.state() == QProcess::NotRunning;
        // The daemon has taken its name on the bus once it answers (the bus
        // starts no other daemon in its place).
        QProcess ask;
        QProcessEnvironment askEnv = QProcessEnvironment::systemEnvironment();
        if (!address.open(QIODevice::ReadOnly))
            return false;
        askEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(address.readAll().trimmed()));
        address.close();
        ask.setProcessEnvironment(askEnv);
        ask.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                QStringLiteral("--dest=org.freedesktop.Notifications"),
                                                QStringLiteral("/org/freedesktop/Notifications"),
                                                QStringLiteral("org.freedesktop.Notifications.GetServerInformation")});
        // A reply to GetServerInformation means dunst has taken the notification name on this bus.
        return ask.waitForFinished(5000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0;
    }, 15000) && m_notices.state() == QProcess::Running;
    // The error carries dunst.log, where dbus-run-session's merged output goes.
    if (!up) {
        m_error = QStringLiteral("dunst did not come up on its bus: ") + notificationDaemonLog();
        return false;
    }
    // m_busAddress is handed to the program by start(), so its notices reach this dunst.
    address.open(QIODevice::ReadOnly);
    m_busAddress = QString::fromLocal8Bit(address.readAll().trimmed());
    return true;
}

// A missing log means no notice has arrived yet, and gives an empty list.
QStringList StrydeSession::notices() const
{
    QFile f(m_data.path(QStringLiteral("notices.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString StrydeSession::notificationDaemonLog() const
{
    return fileText(m_data.path(QStringLiteral("dunst.log")));
}

// Matches text anywhere in a "summary|body" line, so it can come from either part.
bool StrydeSession::waitForNotice(const QString& text, int timeoutMs) const
{
    return waitFor([&] {
        const QStringList all = notices();
        return std::any_of(all.cbegin(), all.cend(), [&](const QString& n) { return n.contains(text); });
    }, timeoutMs);
}

// m_windowId is set only by findWindow, so this is false before a window has been found.
bool StrydeSession::windowShown() const
{
    if (!m_windowId)
        return false;
    Display* dpy = XOpenDisplay(m_display.toLatin1().constData());
    if (!dpy)
        return false;
    XWindowAttributes a{};
    // IsViewable needs the window and all its ancestors to be mapped; a withdrawn or minimised
    // window fails.
    const bool viewable = XGetWindowAttributes(dpy, static_cast<Window>(m_windowId), &a) && a.map_state == IsViewable;
    XCloseDisplay(dpy);
    return viewable;
}

// Updates m_window and m_windowId, for example after the window is shown again.
bool StrydeSession::waitForWindow(int timeoutMs)
{
    return findWindow(timeoutMs);
}

// When the program has already ended, its exit code is returned at once. A timeout or crash gives
// -1.
int StrydeSession::waitForExit(int timeoutMs)
{
    if (m_app.state() != QProcess::NotRunning && !m_app.waitForFinished(timeoutMs))
        return -1;
    return m_app.exitStatus() == QProcess::NormalExit ? m_app.exitCode() : -1;
}

// Unlike findWindow, this returns every shown window of the program, of any size, in the order
// shownWindowsOf gives them.
QList<QRect> StrydeSession::programWindows()
{
    QList<QRect> windows;
    for (const ShownWindow& w : shownWindowsOf(m_display, m_app.processId(), &m_error))
        windows << w.geometry;
    return windows;
}

QRect StrydeSession::trayIconGeometry()
{
    // Qt's tray icon is a small window of the program, docked into the tray host.
    for (const QRect& r : programWindows()) {
        // The first program window no larger than 64 x 64 on either side is taken as the icon.
        if (r.width() > 0 && r.width() <= 64 && r.height() > 0 && r.height() <= 64)
            return r;
    }
    return QRect();
}

// Coordinates are X display pixels, not window coordinates. The clicks repeat with 60 ms between
// them, so repeat 2 can give a double click.
bool StrydeSession::clickAt(const QPoint& screen, int button, int repeat)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(screen.x()),
                    QString::number(screen.y())})
           && xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat),
                       QStringLiteral("--delay"), QStringLiteral("60"), QString::number(button)});
}

// Saves the whole display, which includes the tray and notices outside the program's window.
bool StrydeSession::saveScreenScreenshot(const QString& name) const
{
    return saveScreenshotImage(grabScreen(), name);
}
