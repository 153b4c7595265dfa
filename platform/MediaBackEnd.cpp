/*
 * Loads the media back-end on the first request and remembers the outcome, so a failed load is not
 * tried again; once released, it is no longer handed out or loaded.
 */
#include "MediaBackEnd.h"

#include "BackEndLibrary.h"

namespace {

MediaBackEnd* backEnd = nullptr;
bool tried = false;
bool released = false;

} // namespace

bool MediaBackEndLoaded() { return backEnd != nullptr; }

MediaBackEnd* LoadedMediaBackEnd()
{
    if (released)
        return nullptr;
    if (tried)
        return backEnd;
    tried = true;
    if (auto entry = reinterpret_cast<MediaBackEndEntry>(ResolveBackEndEntry(kMediaBackEndLibrary, kMediaBackEndEntry)))
        backEnd = entry();
    return backEnd;
}

void ReleaseMediaBackEnd()
{
    if (backEnd != nullptr && !released)
        backEnd->Release();
    released = true;
}
