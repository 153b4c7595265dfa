// Synthesises the program's sound effects and music.
//
//   verrano_soundgen EFFECTS_DIR DATA_DIR MARCH_WAV [CHAT_SOUNDS_DIR]
//
// writes the effects as EFFECTS_DIR/<number>.wav, the cues as WAV files in
// DATA_DIR, the march as MARCH_WAV, ready for an MP3 encoder, and the chat's
// sounds into CHAT_SOUNDS_DIR. The output is the same on every run.

#include "ChatSounds.h"
#include "Effects.h"
#include "Music.h"
#include "Wav.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: " << argv[0] << " EFFECTS_DIR DATA_DIR MARCH_WAV [CHAT_SOUNDS_DIR]\n";
        return 2;
    }
    using namespace soundgen;
    const std::filesystem::path effects = argv[1], data = argv[2];
    try {
        for (const Effect& e : MakeEffects())
            WriteWav(effects / (std::to_string(e.number) + ".wav"), e.channels, e.bits);
        WriteWav(data / "LastRound.wav", {LastRoundCue()}, 16);
        WriteWav(data / "win.wav", {WinJingle()}, 16);
        WriteWav(data / "EndRound.wav", {EndRoundCadence()}, 16);
        WriteWav(argv[3], {March()}, 16);
        if (argc == 5)
            for (const ChatSound& s : MakeChatSounds())
                WriteWav(std::filesystem::path(argv[4]) / s.file, {s.samples}, 16);
    } catch (const std::exception& e) {
        std::cerr << "verrano_soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
