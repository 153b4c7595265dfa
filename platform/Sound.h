#pragma once
// Sound effects played from files, asynchronously: the call returns at once
// and a new sound cuts off the one playing. Nothing ever waits for a sound to
// end (with no audio device the end is never reported). A missing or broken
// file plays nothing and says nothing.

#include <QString>
#include <functional>

void PlaySoundFile(const QString& path);
void StopSounds();

// With output off (tests, no sound card) nothing reaches the audio device;
// the observer still hears every request.
void SetSoundOutputEnabled(bool enabled);
void SetSoundObserver(std::function<void(const QString& path)> observer);
