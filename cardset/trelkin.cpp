// The library's entry points: the class factory, unloading, self-registration
// and the version block.

#include "trelkin.h"

#include "clsCards.h"
#include "platform/Component.h"

#include <QFileInfo>
#include <atomic>
#include <dlfcn.h>

namespace {

// Lets a caller keep the library loaded while it holds neither an object nor the factory.
std::atomic<int> gLocks{0};

// One factory for the life of the library; its references count as users.
class ClassFactory final : public IClassFactoryBase {
public:
    HResult QueryInterface(const ComGuid& iid, void** out) override
    {
        if (!out)
            return hrPointer;
        // Only the factory's own interfaces are answered here; those of the cards object come from
        // CreateInstance.
        if (iid != IID_IUnknownBase && iid != IID_IClassFactoryBase) {
            *out = nullptr;
            return hrNoInterface;
        }
        *out = static_cast<IClassFactoryBase*>(this);
        AddRef();
        return hrOk;
    }
    uint32_t AddRef() override { return ++references_; }
    // Nothing is deleted at zero, because the factory is a static object. The count serves
    // DllCanUnloadNow.
    uint32_t Release() override { return --references_; }

    HResult CreateInstance(IUnknownBase* outer, const ComGuid& iid, void** out) override
    {
        if (!out)
            return hrPointer;
        *out = nullptr;
        if (outer)
            return hrNoAggregation;
        // The object starts with one reference. QueryInterface adds the caller's and the Release
        // below drops the first, which leaves 1. If iid is not supported none is added, so Release
        // deletes the object and *out stays null.
        auto* cards = new clsCards;
        const HResult status = cards->QueryInterface(iid, out);
        cards->Release();
        return status;
    }

    HResult LockServer(int32_t lock) override
    {
        if (lock)
            ++gLocks;
        else
            --gLocks;
        return hrOk;
    }

    uint32_t References() const { return references_; }

private:
    std::atomic<uint32_t> references_{0};
};

ClassFactory gFactory;

// What the registry holds for this library, with the path it was loaded from.
ServerRegistration ThisServer()
{
    Dl_info info{};
    QString path;
    // dladdr finds the file that holds the address of one of the library's own functions. If it
    // fails, path stays empty and DllRegisterServer returns hrRegistryWrite without registering
    // anything.
    if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) && info.dli_fname)
        path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return {CLSID_clsCards,   QString::fromLatin1(PROGID_clsCards),
            path,             QStringLiteral("Apartment"),
            LIBID_trelkin,    QString::fromLatin1(TRELKIN_LIBRARY_VERSION),
            IID__clsCards,    QStringLiteral("_clsCards")};
}

} // namespace

extern "C" {

HResult DllRegisterServer()
{
    const ServerRegistration server = ThisServer();
    return server.libraryPath.isEmpty() ? hrRegistryWrite : RegisterServer(server);
}

HResult DllUnregisterServer() { return UnregisterServer(ThisServer()); }

HResult DllGetClassObject(const ComGuid* clsid, const ComGuid* iid, void** out)
{
    if (!out)
        return hrPointer;
    *out = nullptr;
    if (!clsid || !iid)
        return hrPointer;
    if (*clsid != CLSID_clsCards)
        return hrClassNotAvailable;
    // QueryInterface takes a reference for the caller, so the library counts as in use until the
    // factory is released.
    return gFactory.QueryInterface(*iid, out);
}

HResult DllCanUnloadNow()
{
    // One of the three is enough to keep the library loaded. A caller that has released the
    // factory but still holds an object is seen through LiveObjects.
    const bool inUse = clsCards::LiveObjects() > 0 || gFactory.References() > 0 || gLocks > 0;
    return inUse ? hrFalse : hrOk;
}

const char* trelkin_info()
{
    return "trelkin 2.0.0.0; Verrano card set; Verrano by Brindlow data; InternalName trelkin; "
           "self-registering";
}

} // extern "C"
