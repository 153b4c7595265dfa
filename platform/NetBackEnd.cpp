/*
 * Loads the network library at most once per folder setting. The first LoadedNetBackEnd call keeps
 * its outcome, a failure included, and later calls return it until SetNetBackEndFolder resets the
 * state.
 */
#include "NetBackEnd.h"

#include "BackEndLibrary.h"

namespace {

NetBackEnd* backEnd = nullptr;
bool tried = false;
QString onlyFolder;

} // namespace

bool NetBackEndLoaded() { return backEnd != nullptr; }

void SetNetBackEndFolder(const QString& folder)
{
    onlyFolder = folder;
    backEnd = nullptr;
    tried = false;
}

NetBackEnd* LoadedNetBackEnd()
{
    if (tried)
        return backEnd;
    tried = true;
    if (auto entry = reinterpret_cast<NetBackEndEntry>(ResolveBackEndEntry(kNetBackEndLibrary, kNetBackEndEntry, onlyFolder)))
        backEnd = entry();
    return backEnd;
}
