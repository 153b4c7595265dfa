#include "Sound.h"

#include "MediaBackEnd.h"

#include <QCoreApplication>

namespace {

bool gOutput = true;
std::function<void(const QString&)> gObserver;

} // namespace

// The back-end keeps one effect per file, so a sound played again starts at
// once; its library is loaded with the first sound.
void PlaySoundFile(const QString& path)
{
    if (gObserver)
        gObserver(path);
    if (!gOutput || QCoreApplication::instance() == nullptr)
        return;
    if (MediaBackEnd* backEnd = LoadedMediaBackEnd())
        backEnd->PlaySound(path);
}

void StopSounds()
{
    // Nothing plays before the first sound has loaded the back-end, nor after its release.
    if (!MediaBackEndLoaded())
        return;
    if (MediaBackEnd* backEnd = LoadedMediaBackEnd())
        backEnd->StopSounds();
}

void SetSoundOutputEnabled(bool enabled) { gOutput = enabled; }
void SetSoundObserver(std::function<void(const QString&)> observer) { gObserver = std::move(observer); }
