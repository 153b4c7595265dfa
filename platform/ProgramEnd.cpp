#include "ProgramEnd.h"

#include "Media.h"
#include "MediaBackEnd.h"

#include <cstdio>
#include <cstdlib>

void ReleaseSoundAndMusic()
{
    // The channel goes, and with it its song player and output.
    SetMusicChannel(nullptr);
    ReleaseMediaBackEnd();
}

int EndProcess(int code)
{
    if (!MediaBackEndLoaded())
        return code;
    std::fflush(nullptr);
    std::_Exit(code);
}
