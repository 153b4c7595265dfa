#pragma once
// Component creation by class identifier, and the per-user component registry
// that a server library's DllRegisterServer writes.
//
// The registry is the INI file $XDG_CONFIG_HOME/Brindlow/Components.ini
// (default ~/.config/...), located anew on every call:
//   [{class id}]        InprocServer = absolute path of the library
//                       ThreadingModel, ProgID, TypeLib = "{library id} version"
//   [<program id>]      CLSID = {class id}
//   [Interface]         {interface id} = interface name
// (QSettings stores the braces of section names and keys percent-escaped.)

#include "ComponentModel.h"

#include <QString>
#include <utility>

struct ServerRegistration {
    ComGuid classId;
    QString progId;
    QString libraryPath;   // absolute
    QString threadingModel;
    ComGuid typeLibId;
    QString typeLibVersion;
    ComGuid interfaceId;
    QString interfaceName;
};

QString ComponentRegistryPath();
// Called from a library's entry points, so they report instead of throwing:
// hrOk, or hrRegistryWrite when the registry cannot be written.
HResult RegisterServer(const ServerRegistration& server);
HResult UnregisterServer(const ServerRegistration& server);

// Creates an object of class clsid and returns its interface iid, AddRef'd
// (the caller releases it). Loads the registered library by its absolute path;
// a loaded library stays loaded for the run. Raises error 429 when the class
// is not registered, the library is missing or does not load, it has no
// DllGetClassObject, or its factory fails.
void* CreateObject(const ComGuid& clsid, const ComGuid& iid);
// True when a library is registered for the class and its file is there;
// nothing is loaded.
bool ComponentRegistered(const ComGuid& clsid);

// Raises the run-time error for a failed call on object: the number and text
// of the object's error information, or the status itself as the number when
// the object gives none. Does nothing when status succeeded.
void CheckComResult(HResult status, IUnknownBase* object);

// Owns one reference to an interface and releases it.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(T* adopted) : p_(adopted) {}
    explicit ComPtr(void* adopted) : p_(static_cast<T*>(adopted)) {}
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr()
    {
        if (p_)
            p_->Release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};
