/*
 * Keeps a per-user INI registry that maps class identifiers to library files, and creates objects
 * through it. RegisterServer and UnregisterServer change it through EditRegistry;
 * RegisteredLibrary reads back the path that ComponentRegistered and CreateObject rely on.
 * CreateObject goes from that path to the library, its class factory and then the object, and
 * CheckComResult turns a failed call on an object into a run-time error.
 */
#include "Component.h"

#include "Folders.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>

namespace {

const QString kInprocServer = QStringLiteral("InprocServer");
const QString kInterface = QStringLiteral("Interface");

// Runs body on the registry and writes it out; hrRegistryWrite when that fails.
template <class Body>
HResult EditRegistry(Body body)
{
    QSettings registry(ComponentRegistryPath(), QSettings::IniFormat);
    body(registry);
    // Without sync the write would wait for the destructor, and status could not yet report that
    // it failed.
    registry.sync();
    return registry.status() == QSettings::NoError ? hrOk : hrRegistryWrite;
}

} // namespace

QString ComponentRegistryPath() { return UserConfigFolder() + QStringLiteral("/Components.ini"); }

HResult RegisterServer(const ServerRegistration& server)
{
    return EditRegistry([&](QSettings& registry) {
        registry.beginGroup(server.classId.ToString());
        registry.setValue(kInprocServer, server.libraryPath);
        registry.setValue(QStringLiteral("ThreadingModel"), server.threadingModel);
        registry.setValue(QStringLiteral("ProgID"), server.progId);
        registry.setValue(QStringLiteral("TypeLib"),
                          server.typeLibId.ToString() + QLatin1Char(' ') + server.typeLibVersion);
        registry.endGroup();
        registry.beginGroup(server.progId);
        registry.setValue(QStringLiteral("CLSID"), server.classId.ToString());
        registry.endGroup();
        registry.beginGroup(kInterface);
        registry.setValue(server.interfaceId.ToString(), server.interfaceName);
        registry.endGroup();
    });
}

HResult UnregisterServer(const ServerRegistration& server)
{
    return EditRegistry([&](QSettings& registry) {
        // Removing a section's name takes every key under it along. The Interface section is
        // shared between servers, so there only this server's own key goes.
        registry.remove(server.classId.ToString());
        registry.remove(server.progId);
        registry.beginGroup(kInterface);
        registry.remove(server.interfaceId.ToString());
        registry.endGroup();
    });
}

namespace {

// The library registered for a class; empty when none is, or its path is not absolute.
QString RegisteredLibrary(const ComGuid& clsid)
{
    QSettings registry(ComponentRegistryPath(), QSettings::IniFormat);
    const QString path = registry.value(clsid.ToString() + QLatin1Char('/') + kInprocServer).toString();
    // A relative path would leave it to the working directory or the library search which file
    // gets loaded, so it counts as not registered.
    return path.isEmpty() || !QDir::isAbsolutePath(path) ? QString() : path;
}

} // namespace

bool ComponentRegistered(const ComGuid& clsid)
{
    const QString path = RegisteredLibrary(clsid);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void* CreateObject(const ComGuid& clsid, const ComGuid& iid)
{
    const QString path = RegisteredLibrary(clsid);
    if (path.isEmpty())
        RaiseError(errCantCreateObject);

    // A QLibrary that goes out of scope leaves its library loaded.
    QLibrary library(path);
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
    if (!getClassObject)
        RaiseError(errCantCreateObject);

    void* factoryPointer = nullptr;
    if (Failed(getClassObject(&clsid, &IID_IClassFactoryBase, &factoryPointer)))
        RaiseError(errCantCreateObject);
    // Adopts the reference that getClassObject handed out, so the factory is released on every way
    // out; the object's own reference passes to the caller.
    const ComPtr<IClassFactoryBase> factory(factoryPointer);
    void* object = nullptr;
    if (Failed(factory->CreateInstance(nullptr, iid, &object)))
        RaiseError(errCantCreateObject);
    return object;
}

void CheckComResult(HResult status, IUnknownBase* object)
{
    if (Succeeded(status))
        return;
    void* sourcePointer = nullptr;
    if (object && Succeeded(object->QueryInterface(IID_IErrorSource, &sourcePointer))) {
        const ComPtr<IErrorSource> source(sourcePointer);
        int32_t number = 0;
        QString description;
        // hrFalse would pass Succeeded too, so the answer is compared with hrOk itself. Without a
        // number the status is raised below, for hrNoInterface as -2147467262.
        if (source->GetErrorInfo(&number, &description) == hrOk && number != 0)
            RaiseError(number, description);
    }
    RaiseError(status);
}
