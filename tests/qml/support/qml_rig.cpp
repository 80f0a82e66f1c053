/*
 * Builds a complete program stack for QML tests on a fresh data directory: a virtual mouse, a
 * tracing HID layer writing into an in-memory buffer, a Hid_Thread with a fake link host, a
 * ViewFacade with scripted file dialogs and a recording pointer backend, and an app-rules bridge.
 * start() writes the options into the data's settings, builds the new stack, publishes it into the
 * engine's root context, runs the connect sequence, and only then destroys the previous stack. The
 * remaining methods let QML read the trace from a mark onward, read and write settings and files,
 * inspect pointer and dialog calls, and compare line lists with golden files.
 */
#include "qml_rig.h"
#include "run_files.h"

#include "app/app_rules_bridge.h"
#include "device/clock.h"
#include "device/hid_thread.h"
#include "device/tracing_hid_api.h"
#include "device/virtual_mouse.h"
#include "features/profile_sync.h"
#include "view/view_facade.h"
#include "view/view_types.h"
#include "support/data_fixture.h"
#include "support/fake_pointer_backend.h"
#include "support/link_rig.h"
#include "view/view_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>

namespace {

// Settings keep these flags as the text "true" or "false".
QString boolText(const QVariant& v) { return v.toBool() ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

QmlRig::QmlRig(QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_engine(engine), m_pointer(std::make_shared<PointerRecord>())
{
    registerViewTypes();
    // The buffer is open read-write from construction; start() empties and reopens it for each
    // session.
    m_traceBuffer.open(QIODevice::ReadWrite);
}

QmlRig::~QmlRig()
{
    // The view's pages may still hold the objects; let QML drop them first.
    if (m_engine) {
        m_engine->rootContext()->setContextProperty(QStringLiteral("ui_View"), nullptr);
        m_engine->rootContext()->setContextProperty(QStringLiteral("appRules"), nullptr);
    }
}

bool QmlRig::start(const QVariantMap& options)
{
    // Each start gets a new data directory; if it is invalid, nothing has been touched yet and the
    // previous stack stays published.
    auto data = std::make_unique<DataFixture>();
    if (!data->isValid())
        return false;
    const QString apConfig = data->path(QStringLiteral("modules/setting/apConfig.bin"));
    {
        // Scoped so the QSettings is destroyed, and its values written to disk, before
        // identityFromCatalogue reads the same file.
        QSettings s(apConfig, QSettings::IniFormat);
        const int family = options.value(QStringLiteral("family"), 553).toInt();
        // Any family other than 560 is written as 553: family 555 gives "553", and an absent
        // option gives the default 553.
        s.setValue(QStringLiteral("mouse/icType"), QString::number(family == 560 ? 560 : 553));
        // Each flag is written only when the option is given, so the file's existing value stays
        // otherwise.
        for (const char* flag : {"isColorful", "is55328", "isGun"}) {
            const QString name = QString::fromLatin1(flag);
            if (options.contains(name))
                s.setValue(QStringLiteral("mouse/") + name, boolText(options.value(name)));
        }
        if (options.contains(QStringLiteral("keyCount")))
            s.setValue(QStringLiteral("mouse/keyCount"), options.value(QStringLiteral("keyCount")).toInt());
        if (options.contains(QStringLiteral("language")))
            s.setValue(QStringLiteral("common/language"), options.value(QStringLiteral("language")).toString());
    }
    // "files" maps a path relative to the data root to a map of keys and values for that file.
    const QVariantMap files = options.value(QStringLiteral("files")).toMap();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeSettings(data->path(it.key()), it.value().toMap());

    // The old view goes only after the new one is published.
    std::unique_ptr<ViewFacade> oldView = std::move(m_view);
    // These locals also destroy the old stack if start() returns false further down.
    std::unique_ptr<Hid_Thread> oldHid = std::move(m_hid);
    std::unique_ptr<TracingHidApi> oldTracer = std::move(m_tracer);
    std::unique_ptr<VirtualMouse> oldMouse = std::move(m_mouse);
    std::unique_ptr<AppRulesBridge> oldAppRules = std::move(m_appRules);

    m_data = std::move(data);
    // Closed before setData, which a QBuffer refuses while open; trace marks then count from this
    // session's first line.
    m_traceBuffer.close();
    m_traceBuffer.setData(QByteArray());
    m_traceBuffer.open(QIODevice::ReadWrite);
    m_pointer->calls.clear();
    m_dialogs.answers.clear();
    m_dialogs.calls.clear();

    // The identity comes from the apConfig just written, so family and flags from the options
    // reach the virtual mouse.
    const VirtualMouseIdentity id = identityFromCatalogue(apConfig);
    m_mouse = std::make_unique<VirtualMouse>(m_clock, id);
    if (options.contains(QStringLiteral("mouseProfile"))) {
        VirtualMouseState state = m_mouse->state();
        // The option is cast to uchar, so only its low byte is kept.
        state.currentProfile = uchar(options.value(QStringLiteral("mouseProfile")).toInt());
        m_mouse->setState(state);
    }
    // The tracer wraps the mouse and the HID thread talks only through the tracer, so every
    // exchange lands in the trace buffer.
    m_tracer = std::make_unique<TracingHidApi>(*m_mouse, m_clock);
    m_tracer->setDevice(&m_traceBuffer);
    m_hid = std::make_unique<Hid_Thread>(*m_tracer, m_clock);
    m_host = std::make_unique<FakeLinkHost>();
    // Without an isGun option the host still gets true, while the catalogue's flag is left as it
    // was.
    m_host->gun = options.value(QStringLiteral("isGun"), true).toBool();
    m_hid->setHost(m_host.get());
    m_view = std::make_unique<ViewFacade>(m_data->root(), &m_dialogs,
                                            std::make_unique<FakePointerBackend>(m_pointer));
    m_view->setObjectName(QStringLiteral("ui_View"));
    m_view->setHidLink(m_hid.get());
    m_appRules = std::make_unique<AppRulesBridge>(m_data->root());
    m_appRules->setAvailable(options.value(QStringLiteral("appRulesAvailable"), true).toBool());
    const QStringList running = options.value(QStringLiteral("runningPrograms")).toStringList();
    // The list is captured by value, so every call returns the list given at start.
    m_appRules->setRunningPrograms([running] { return running; });
    publish();

    // The connect sequence of the program, without the listener thread.
    const int index = m_hid->checkDevices(apConfig);
    if (index < 0)
        return false;
    // Same order as the program's connect: clear busy, mark connected, read the profiles (560
    // family only), then enable the view.
    m_view->clearHidBusy();
    m_hid->setDeviceConnected(true);
    if (m_view->featureContext().is560())
        m_view->profileSync().readAtConnect();
    m_view->setEnabled(true);
    oldView.reset();
    oldHid.reset();
    oldTracer.reset();
    oldMouse.reset();
    oldAppRules.reset();
    return true;
}

void QmlRig::publish()
{
    QQmlContext* context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("ui_View"), m_view.get());
    context->setContextProperty(QStringLiteral("hid"), m_hid.get());
    context->setContextProperty(QStringLiteral("ui_Ctl"), &m_controller);
    context->setContextProperty(QStringLiteral("appRules"), m_appRules.get());
    context->setContextProperty(QStringLiteral("rig"), this);
}

QString QmlRig::dataRoot() const { return m_data ? m_data->root() : QString(); }

// The number of lines so far; passing it to traceLines, commands or writes shows only the lines
// that came after.
int QmlRig::traceMark() const { return traceLines().size(); }

QStringList QmlRig::traceLines(int from) const
{
    // A negative start is clamped to 0, and a start past the end gives an empty list.
    return traceLinesOf(m_traceBuffer.data()).mid(qMax(0, from));
}

QStringList QmlRig::commands(int from) const { return commandFramesOf(traceLines(from)); }
QStringList QmlRig::writes(int from) const { return writeFramesOf(traceLines(from)); }

bool QmlRig::setMouseOption(const QString& key, const QString& value)
{
    // False before the first start, when there is no mouse.
    return m_mouse && m_mouse->setOption(key, value);
}

QVariantMap QmlRig::mouseState() const { return m_mouse ? m_mouse->toJson().toVariantMap() : QVariantMap(); }

// Only sleeps the calling thread on the system clock for ms milliseconds.
void QmlRig::runEventsAsTheLinkWaits(int ms)
{
    SystemClock().sleepMs(ms);
}

void QmlRig::setBlockBatching(bool on)
{
    // Does nothing before the first start.
    if (m_view)
        m_view->featureContext().batch.enabled = on;
}

QVariant QmlRig::readSetting(const QString& file, const QString& key) const
{
    // Before the first start there is no data directory and the result is an invalid QVariant.
    return m_data ? freshSetting(m_data->path(file), key) : QVariant();
}

void QmlRig::writeSetting(const QString& file, const QString& key, const QVariant& value)
{
    if (!m_data)
        return;
    QSettings s(m_data->path(file), QSettings::IniFormat);
    // A JavaScript array arrives as a QJSValue: store it as a list.
    s.setValue(key, value.canConvert<QJSValue>() && value.userType() == qMetaTypeId<QJSValue>()
                        ? value.value<QJSValue>().toVariant() : value);
}

QString QmlRig::readFile(const QString& file) const
{
    return m_data ? QString::fromUtf8(m_data->readFile(file)) : QString();
}

bool QmlRig::fileExists(const QString& file) const { return m_data && QFileInfo::exists(m_data->path(file)); }

QVariantList QmlRig::pointerCalls() const
{
    QVariantList calls;
    for (const PointerCall& c : m_pointer->calls)
        calls.append(QVariantMap{{QStringLiteral("setting"), c.setting}, {QStringLiteral("value"), c.value}});
    return calls;
}

void QmlRig::answerFileDialogs(const QStringList& answers)
{
    for (const QString& a : answers)
        m_dialogs.answers.append(a.isEmpty() || QDir::isAbsolutePath(a) || !m_data ? a : m_data->path(a));
}

QVariantList QmlRig::fileDialogCalls() const
{
    QVariantList calls;
    for (const ScriptedFileDialogs::Call& c : m_dialogs.calls)
        calls.append(QVariantMap{{QStringLiteral("save"), c.save}, {QStringLiteral("caption"), c.caption},
                                 {QStringLiteral("dir"), c.dir}, {QStringLiteral("filter"), c.filter}});
    return calls;
}

QString QmlRig::compareGolden(const QString& name, const QStringList& lines) const
{
    const QString path = QStringLiteral(STRYDE_SOURCE_DIR "/tests/data/") + name;
    // With STRYDE_UPDATE_GOLDEN=1 the lines overwrite the golden file and the comparison reports a
    // match; an empty return always means a match.
    if (qEnvironmentVariableIntValue("STRYDE_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + path;
        out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        return QString();
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file ") + path + QStringLiteral(" (STRYDE_UPDATE_GOLDEN=1 writes it)");
    QStringList golden = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    // The file ends with a newline; dropping the one empty entry it leaves keeps it from counting
    // as a line.
    if (!golden.isEmpty() && golden.constLast().isEmpty())
        golden.removeLast();
    for (int i = 0; i < qMax(golden.size(), lines.size()); ++i) {
        const QString want = i < golden.size() ? golden.at(i) : QStringLiteral("(end)");
        const QString got = i < lines.size() ? lines.at(i) : QStringLiteral("(end)");
        if (want != got)
            return QStringLiteral("%1 line %2: expected \"%3\", got \"%4\"").arg(name).arg(i + 1).arg(want, got);
    }
    return QString();
}

QString QmlRig::screenshotPath(const QString& name) const
{
    // Screenshots go to a sibling of the binary directory, created when missing.
    const QString dir = QDir::cleanPath(QStringLiteral(STRYDE_BIN_DIR "/../screenshots"));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

QObject* QmlRig::createControl(const QString& qml, QQuickItem* parentItem)
{
    // The control is created in its parent's context so it sees the same ids and context
    // properties.
    QQmlContext* context = parentItem ? qmlContext(parentItem) : nullptr;
    if (!context) {
        qWarning("createControl: the parent item has no QML context");
        return nullptr;
    }
    QQmlComponent component(m_engine);
    // The imports are prepended, and the qrc URL gives the snippet a base under qrc:/modules/qml
    // for resolving relative paths.
    const QString source = QStringLiteral("import QtQuick\nimport \"qrc:/modules/qml/K7\"\n") + qml;
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/modules/qml/rig_control.qml")));
    // Creation is split so the parent item is set before completeCreate, and bindings that use the
    // parent already find it when they are completed.
    QObject* object = component.beginCreate(context);
    if (!object) {
        qWarning().noquote() << "createControl:" << component.errorString();
        return nullptr;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object))
        item->setParentItem(parentItem);
    component.completeCreate();
    // JavaScript ownership lets the QML engine's garbage collector delete the control once no
    // script holds it.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}
