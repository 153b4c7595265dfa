#include "MidiSource.h"

#include "MidiLayout.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <fluidsynth.h>

namespace {

// libfluidsynth brings some thirty libraries of its own (audio drivers, MIDI
// drivers, ...), so it is loaded when the first MIDI song opens, not with the
// back-end: every function used is looked up here.
#define VERRANO_FLUID_FUNCTIONS(X)                                                                                  \
    X(fluid_set_log_function) X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum)              \
    X(fluid_settings_setstr) X(fluid_settings_setint) X(fluid_settings_dupstr) X(fluid_free) X(new_fluid_synth)     \
    X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_system_reset) X(fluid_synth_write_s16)               \
    X(new_fluid_player) X(delete_fluid_player) X(fluid_player_set_loop) X(fluid_player_add_mem)                    \
    X(fluid_player_play) X(fluid_player_stop) X(fluid_player_get_status)

struct FluidApi {
#define VERRANO_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    VERRANO_FLUID_FUNCTIONS(VERRANO_FLUID_MEMBER)
#undef VERRANO_FLUID_MEMBER
};

// The library's functions; null when it cannot be loaded. Looked up once.
const FluidApi* Fluid()
{
    static const FluidApi* api = [] () -> const FluidApi* {
        void* library = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        auto* found = new FluidApi;
        bool all = true;
#define VERRANO_FLUID_LOOKUP(name)                                                                                  \
    found->name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                       \
    all = all && found->name != nullptr;
        VERRANO_FLUID_FUNCTIONS(VERRANO_FLUID_LOOKUP)
#undef VERRANO_FLUID_LOOKUP
        if (!all) {
            delete found;
            return nullptr;
        }
        return found;
    }();
    return api;
}

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = 2 * kChannels;
// After the last event the notes ring out for at most half a second. (The
// library's player itself waits two seconds past the end before it says it
// is done.)
constexpr qint64 kTailFrames = kRate / 2;
// A tail block no louder than this (of 32767, some 60 dB down) counts as silence.
constexpr int kSilence = 32;

class MidiSource;

// The one synthesizer of the run and the song that owns it.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    MidiSource* owner = nullptr;
};

// Null, with the reason, when no synthesizer can be made; made once.
Synth* TheSynth(QString* why);

class MidiSource final : public PcmSource {
public:
    MidiSource(Synth* synth, qint64 durationMs)
        : synth_(synth), durationMs_(durationMs), endFrame_(durationMs * kRate / 1000)
    {
    }
    ~MidiSource() override
    {
        Detach();
        // Notes the song left sounding do not carry over into the next one.
        if (synth_->owner == this) {
            Fluid()->fluid_synth_system_reset(synth_->synth);
            synth_->owner = nullptr;
        }
    }

    // Gives the synthesizer to this song: the song that had it lets it go.
    bool Take(const QByteArray& bytes)
    {
        if (synth_->owner != nullptr && synth_->owner != this)
            synth_->owner->Detach();
        synth_->owner = this;
        Fluid()->fluid_synth_system_reset(synth_->synth);
        player_ = Fluid()->new_fluid_player(synth_->synth);
        if (player_ == nullptr)
            return false;
        Fluid()->fluid_player_set_loop(player_, 1);   // once
        return Fluid()->fluid_player_add_mem(player_, bytes.constData(), static_cast<size_t>(bytes.size())) == FLUID_OK;
    }

    QAudioFormat Format() const override
    {
        QAudioFormat format;
        format.setSampleRate(kRate);
        format.setChannelCount(kChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        return format;
    }

    qint64 DurationMs() const override { return durationMs_; }

    qint64 Read(char* data, qint64 max) override
    {
        if (player_ == nullptr)
            return synth_->owner == this ? -1 : 0;   // let go for a newer song: that one plays
        // A tenth of a second at a time at most, so that one read never keeps
        // the reading thread for long.
        const int frames = static_cast<int>(std::min<qint64>(max / kBytesPerFrame, kRate / 10));
        if (frames <= 0 || done_)
            return 0;
        if (!started_) {
            started_ = true;
            if (Fluid()->fluid_player_play(player_) != FLUID_OK)
                return -1;
        }
        if (Fluid()->fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
            done_ = true;
            return 0;
        }
        if (Fluid()->fluid_synth_write_s16(synth_->synth, frames, data, 0, kChannels, data, 1, kChannels) != FLUID_OK)
            return -1;
        rendered_ += frames;
        // Past the last event the song ends with the first quiet block, or
        // when its notes have rung out for long enough.
        if (rendered_ > endFrame_) {
            const auto* samples = reinterpret_cast<const qint16*>(data);
            const bool quiet = std::all_of(samples, samples + frames * kChannels,
                                           [](qint16 v) { return std::abs(v) <= kSilence; });
            done_ = quiet || rendered_ >= endFrame_ + kTailFrames;
        }
        return static_cast<qint64>(frames) * kBytesPerFrame;
    }

    // Stops the song for good and lets go of its player.
    void Detach()
    {
        if (player_ != nullptr) {
            Fluid()->fluid_player_stop(player_);
            Fluid()->delete_fluid_player(player_);
            player_ = nullptr;
        }
    }

private:
    Synth* synth_;
    fluid_player_t* player_ = nullptr;
    qint64 durationMs_;
    qint64 endFrame_;          // where the last event falls
    qint64 rendered_ = 0;      // frames rendered so far
    bool started_ = false;
    bool done_ = false;
};

QString FindSoundFont(fluid_settings_t* settings)
{
    QStringList candidates;
    char* configured = nullptr;
    if (settings != nullptr && Fluid()->fluid_settings_dupstr(settings, "synth.default-soundfont", &configured) == FLUID_OK &&
        configured != nullptr) {
        candidates << QString::fromLocal8Bit(configured);
        Fluid()->fluid_free(configured);
    }
    candidates << QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")
               << QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")
               << QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")
               << QStringLiteral("/usr/share/soundfonts/default.sf2");
    for (const QString& path : std::as_const(candidates))
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    return QString();
}

Synth* TheSynth(QString* why)
{
    static Synth* made = nullptr;
    static QString problem;
    if (made != nullptr || !problem.isEmpty()) {
        if (made == nullptr)
            *why = problem;
        return made;
    }
    if (Fluid() == nullptr) {
        problem = QStringLiteral("the MIDI synthesizer (libfluidsynth) is not installed.");
        *why = problem;
        return nullptr;
    }
    // The library's complaints about a file are no news to the player: the
    // song is refused with its own reason.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        Fluid()->fluid_set_log_function(level, nullptr, nullptr);
    auto* synth = new Synth;
    synth->settings = Fluid()->new_fluid_settings();
    if (synth->settings != nullptr) {
        Fluid()->fluid_settings_setnum(synth->settings, "synth.sample-rate", kRate);
        // The player keeps time by the samples rendered, not by a clock thread.
        Fluid()->fluid_settings_setstr(synth->settings, "player.timing-source", "sample");
        Fluid()->fluid_settings_setint(synth->settings, "synth.cpu-cores", 1);
        synth->synth = Fluid()->new_fluid_synth(synth->settings);
    }
    const QString font = FindSoundFont(synth->settings);
    if (synth->synth == nullptr)
        problem = QStringLiteral("the MIDI synthesizer could not be started.");
    else if (font.isEmpty())
        problem = QStringLiteral("no General MIDI sound font is installed (the package timgm6mb-soundfont has one).");
    else if (Fluid()->fluid_synth_sfload(synth->synth, QFile::encodeName(font).constData(), 1) == FLUID_FAILED)
        problem = QStringLiteral("the sound font %1 could not be loaded.").arg(font);
    if (!problem.isEmpty()) {
        if (synth->synth != nullptr)
            Fluid()->delete_fluid_synth(synth->synth);
        if (synth->settings != nullptr)
            Fluid()->delete_fluid_settings(synth->settings);
        delete synth;
        *why = problem;
        return nullptr;
    }
    made = synth;
    return made;
}

} // namespace

std::unique_ptr<PcmSource> OpenMidiSource(const QByteArray& bytes, QString* why)
{
    const std::optional<MidiLayout> layout = ReadMidiLayout(bytes, why);
    if (!layout)
        return nullptr;
    Synth* synth = TheSynth(why);
    if (synth == nullptr)
        return nullptr;
    auto source = std::make_unique<MidiSource>(synth, layout->durationMs);
    if (!source->Take(bytes)) {
        *why = QStringLiteral("the MIDI synthesizer could not take the song.");
        return nullptr;
    }
    return source;
}
