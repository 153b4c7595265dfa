#include "Sound.h"

#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

bool gOutput = true;
std::function<void(const QString&)> gObserver;
QSoundEffect* gPlaying = nullptr;

// One effect per file, kept for the run, so a sound played again starts at once.
QHash<QString, QSoundEffect*>& Effects()
{
    static QHash<QString, QSoundEffect*> effects;
    return effects;
}

} // namespace

void PlaySoundFile(const QString& path)
{
    if (gObserver)
        gObserver(path);
    if (!gOutput || QCoreApplication::instance() == nullptr)
        return;
    QSoundEffect*& effect = Effects()[path];
    if (effect == nullptr) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
    }
    if (gPlaying != nullptr && gPlaying != effect)
        gPlaying->stop();
    effect->stop();
    effect->play();
    gPlaying = effect;
}

void StopSounds()
{
    for (QSoundEffect* effect : Effects())
        effect->stop();
    gPlaying = nullptr;
}

void SetSoundOutputEnabled(bool enabled) { gOutput = enabled; }
void SetSoundObserver(std::function<void(const QString&)> observer) { gObserver = std::move(observer); }
