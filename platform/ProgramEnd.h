#pragma once
// The end of the program's process, the same for every way out of main: the
// close box, Exit, a signal, the first-run dialog cancelled, a start-up that
// fails.
//
// Once something has played, the media back-end has brought in Qt
// Multimedia, which holds its connections to the sound server, each served
// by a thread of its own. Qt 6.4 takes them down in the clean-up that runs
// after main returns, without the lock that keeps their threads out: when a
// reply or an event from the server arrives at that moment (one comes
// whenever a sound has just stopped), the server's client library aborts
// ("Assertion ... failed at ../src/pulse/mainloop.c") or crashes. So the
// program stops and deletes its sounds and songs while the application
// still runs, and then ends its process without that clean-up.
//
//     int code = 0;
//     {
//         QApplication app(argc, argv);
//         ...
//         code = QApplication::exec();
//         ReleaseSoundAndMusic();
//     }
//     return EndProcess(code);

// Stops every sound and song and deletes their players, effects and
// outputs; nothing plays after it. Call it while the application still runs.
void ReleaseSoundAndMusic();

// What main returns, called once the application is gone: code when the
// media back-end was never loaded; otherwise the process ends here with
// code, its standard streams flushed, without the clean-up that runs after
// main.
int EndProcess(int code);
