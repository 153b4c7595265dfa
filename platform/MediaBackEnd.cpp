#include "MediaBackEnd.h"

#include "BackEndLibrary.h"

namespace {

MediaBackEnd* backEnd = nullptr;
bool tried = false;

} // namespace

bool MediaBackEndLoaded() { return backEnd != nullptr; }

MediaBackEnd* LoadedMediaBackEnd()
{
    if (tried)
        return backEnd;
    tried = true;
    if (auto entry = reinterpret_cast<MediaBackEndEntry>(ResolveBackEndEntry(kMediaBackEndLibrary, kMediaBackEndEntry)))
        backEnd = entry();
    return backEnd;
}
