// libverrano-soundcheck.so, preloaded (LD_PRELOAD) into a copy of the program
// by the tests of its end. It stands between Qt Multimedia and the sound
// server's client library (libpulse) and
//
// - says "sound server check: a stream plays" on the standard error each
//   time a playback stream has been connected, so that a test knows that
//   sound plays, and
// - aborts the process, saying why, when a connection to the sound server is
//   taken down (pa_context_disconnect) while the thread that serves it runs
//   and the caller holds none of that thread's lock: the library's own
//   thread may then be working on what is being freed, which ends the
//   process with an assertion or a crash now and then. Here it ends it every
//   time.
//
// Only the functions it watches are declared here, from the library's
// documented interface; every call goes on to the library itself.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_context;
struct pa_proplist;
struct pa_stream;
struct pa_buffer_attr;
struct pa_cvolume;

namespace {

// The library's own function of that name; it is loaded, since its user calls it.
template <typename F>
F Real(const char* name)
{
    void* library = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_NOLOAD);
    void* function = library != nullptr ? dlsym(library, name) : nullptr;
    if (function == nullptr) {
        std::fprintf(stderr, "sound server check: no %s in libpulse.so.0\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(function);
}

// Which loop serves which connection, and which loops' threads run.
struct Loops {
    std::mutex mutex;
    std::map<const pa_mainloop_api*, const pa_threaded_mainloop*> ofApi;
    std::map<const pa_context*, const pa_threaded_mainloop*> ofContext;
    std::set<const pa_threaded_mainloop*> running;
};

// Never destroyed: the library is called until the process ends.
Loops& TheLoops()
{
    static auto* loops = new Loops;
    return *loops;
}

// How often this thread holds each loop's lock.
thread_local std::map<const pa_threaded_mainloop*, int> tHeld;

pa_context* Remember(pa_context* context, const pa_mainloop_api* api)
{
    Loops& loops = TheLoops();
    const std::lock_guard lock(loops.mutex);
    const auto loop = loops.ofApi.find(api);
    if (context != nullptr && loop != loops.ofApi.end())
        loops.ofContext[context] = loop->second;
    return context;
}

void SetRunning(const pa_threaded_mainloop* loop, bool running)
{
    Loops& loops = TheLoops();
    const std::lock_guard lock(loops.mutex);
    if (running)
        loops.running.insert(loop);
    else
        loops.running.erase(loop);
}

// The loop whose thread runs and serves context, when the caller holds none of its lock.
const pa_threaded_mainloop* UnguardedLoop(const pa_context* context)
{
    Loops& loops = TheLoops();
    const std::lock_guard lock(loops.mutex);
    const auto found = loops.ofContext.find(context);
    if (found == loops.ofContext.end() || loops.running.count(found->second) == 0)
        return nullptr;
    const auto held = tHeld.find(found->second);
    return held != tHeld.end() && held->second > 0 ? nullptr : found->second;
}

} // namespace

extern "C" {

pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m)
{
    static const auto real = Real<pa_mainloop_api* (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_get_api");
    pa_mainloop_api* api = real(m);
    Loops& loops = TheLoops();
    const std::lock_guard lock(loops.mutex);
    loops.ofApi[api] = m;
    return api;
}

int pa_threaded_mainloop_start(pa_threaded_mainloop* m)
{
    static const auto real = Real<int (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_start");
    const int result = real(m);
    if (result == 0)
        SetRunning(m, true);
    return result;
}

void pa_threaded_mainloop_stop(pa_threaded_mainloop* m)
{
    static const auto real = Real<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_stop");
    real(m);
    SetRunning(m, false);
}

void pa_threaded_mainloop_free(pa_threaded_mainloop* m)
{
    static const auto real = Real<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_free");
    SetRunning(m, false);
    real(m);
}

void pa_threaded_mainloop_lock(pa_threaded_mainloop* m)
{
    static const auto real = Real<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_lock");
    real(m);
    ++tHeld[m];
}

void pa_threaded_mainloop_unlock(pa_threaded_mainloop* m)
{
    static const auto real = Real<void (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_unlock");
    --tHeld[m];
    real(m);
}

pa_context* pa_context_new(pa_mainloop_api* api, const char* name)
{
    static const auto real = Real<pa_context* (*)(pa_mainloop_api*, const char*)>("pa_context_new");
    return Remember(real(api, name), api);
}

pa_context* pa_context_new_with_proplist(pa_mainloop_api* api, const char* name, const pa_proplist* proplist)
{
    static const auto real =
        Real<pa_context* (*)(pa_mainloop_api*, const char*, const pa_proplist*)>("pa_context_new_with_proplist");
    return Remember(real(api, name, proplist), api);
}

void pa_context_disconnect(pa_context* c)
{
    static const auto real = Real<void (*)(pa_context*)>("pa_context_disconnect");
    static const auto inThread = Real<int (*)(pa_threaded_mainloop*)>("pa_threaded_mainloop_in_thread");
    if (const pa_threaded_mainloop* loop = UnguardedLoop(c);
        loop != nullptr && inThread(const_cast<pa_threaded_mainloop*>(loop)) == 0) {
        std::fprintf(stderr, "sound server check: a connection to the sound server was taken down while its "
                             "thread ran, without that thread's lock\n");
        std::abort();
    }
    real(c);
}

int pa_stream_connect_playback(pa_stream* s, const char* dev, const pa_buffer_attr* attr, int flags,
                               const pa_cvolume* volume, pa_stream* syncStream)
{
    static const auto real =
        Real<int (*)(pa_stream*, const char*, const pa_buffer_attr*, int, const pa_cvolume*, pa_stream*)>(
            "pa_stream_connect_playback");
    const int result = real(s, dev, attr, flags, volume, syncStream);
    if (result == 0)
        std::fprintf(stderr, "sound server check: a stream plays\n");
    return result;
}

} // extern "C"
