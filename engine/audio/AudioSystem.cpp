/*
 * Plays sounds by name or index through SDL_mixer, with music on channel 0 and effects on the
 * rest, and mirrors plays, stops and volume changes to a recorder when one is set. SetSoundFolder
 * turns the manifest into items whose parts point into a shared file list; LoadFiles fills that
 * list once the mixer is open, whichever of the two comes first. An effect goes from Play or
 * PlayAt to PlayPart, which takes the next part, records it and only then needs a device. Music is
 * a small state machine driven by Audio and the world's real time: pending, playing, ended. Turns
 * and music timing therefore stay the same without a device.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/SoundManifest.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Tied to the reservation in Open and to the loops below that start at channel 1 to spare the
// music.
constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;
// End time of looping music: no clock reaches it, and adding a pause length leaves it infinite.
constexpr double kForever = std::numeric_limits<double>::infinity();

// The mixer is one per process: the system that opened it owns it.
AudioSystem* g_owner = nullptr;

int ToMixerVolume(float v) {
    return static_cast<int>(std::lround(Mathf::Clamp01(v) * MIX_MAX_VOLUME));
}

}  // namespace

AudioSystem::AudioSystem() : world_(World::Current()) {
    categories_.push_back({"Music", 1.0f});
    categories_.push_back({"SFX", 1.0f});
}

AudioSystem::~AudioSystem() {
    Close();
}

AudioSystem& AudioSystem::Get() {
    return World::Get().System<AudioSystem>();
}

AudioSystem* AudioSystem::Current() {
    World* w = World::Current();
    return w ? w->FindSystem<AudioSystem>() : nullptr;
}

// --- set-up ---

bool AudioSystem::SetSoundFolder(const std::filesystem::path& folder) {
    // Playback stops before the chunks it reads from are freed, and the chunks are freed before
    // files_, which holds the only pointers to them, is cleared.
    if (open_) {
        Mix_HaltChannel(-1);
        FreeFiles();
    }
    folder_ = folder;
    items_.clear();
    files_.clear();
    index_.clear();
    musicItem_ = -1;
    musicPending_ = false;
    // Channels remember item indexes of the old list; left in place, they could match unrelated
    // sounds of the new one in Stop.
    for (Channel& c : channels_) c = Channel{};

    SoundManifest manifest;
    std::string error;
    std::vector<std::string> problems;
    std::filesystem::path file = folder / SoundManifest::kFileName;
    bool ok = manifest.Load(file, error, problems);
    for (const std::string& p : problems) Log::Warning("Audio: " + file.string() + ": " + p + "; left out");
    if (!ok) {
        Log::Error("Audio: cannot use " + file.string() + " (" + error + "); no sounds");
        return false;
    }
    // Maps a file name to its place in files_, so that parts naming the same file share one entry
    // and one loaded chunk. With files a, b, a the parts get 0, 1, 0.
    std::unordered_map<std::string, int> fileIndex;
    for (SoundItem& s : manifest.items) {
        Item item;
        item.name = s.name;
        item.category = CategoryIndex(s.category);
        item.volume = s.volume;
        item.loop = s.loop;
        for (const SoundPart& p : s.parts) {
            // The size before the push is the index the new entry will get; when the name is
            // already there, emplace changes nothing and the iterator gives the earlier index.
            auto [it, added] = fileIndex.emplace(p.file, static_cast<int>(files_.size()));
            if (added) files_.push_back({p.file});
            item.chunks.push_back(it->second);
            item.durations.push_back(p.duration);
        }
        index_.emplace(item.name, static_cast<int>(items_.size()));
        items_.push_back(std::move(item));
    }
    // With the mixer still closed, loading is left to Open.
    if (open_) LoadFiles();
    return true;
}

bool AudioSystem::Open(bool dummyDriver) {
    if (open_) return true;
    // A second system must not open or close the mixer under the first. It stays closed, and its
    // calls take the silent paths.
    if (g_owner) {
        Log::Warning("Audio: the mixer is already open for another world; this one runs silent");
        return false;
    }
    // The override priority makes the hint win over a driver chosen in the environment. It has to
    // be set before the audio subsystem starts, which is when SDL picks the driver.
    if (dummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + Mix_GetError() + "); the game runs silent");
        // Undoes the successful SDL_InitSubSystem above, since Close returns early for a system
        // that did not open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the mixer's own choice of a free channel; the group below holds
    // channels 1 to 31, which is where PlayPart searches.
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kChannels - 1, kEffectGroup);
    open_ = true;
    g_owner = this;
    // Files can be loaded only now, because Mix_LoadWAV converts them to the format of the opened
    // device.
    LoadFiles();
    return true;
}

// Takes down in reverse order of Open: voices, chunks, mixer, subsystem. Harmless when closed, so
// the destructor can call it after an explicit Close.
void AudioSystem::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    FreeFiles();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    if (g_owner == this) g_owner = nullptr;
}

void AudioSystem::LoadFiles() {
    for (File& f : files_) {
        // Loaded and failed files are both passed over, so a second call neither loads twice nor
        // logs twice.
        if (f.chunk || f.failed) continue;
        std::filesystem::path path = folder_ / f.name;
        std::error_code ec;
        bool exists = std::filesystem::is_regular_file(path, ec);
        f.chunk = exists ? Mix_LoadWAV(path.string().c_str()) : nullptr;
        if (!f.chunk) {
            f.failed = true;  // logged once; its parts play nothing
            Log::Warning("Audio: cannot load " + path.string() + " (" +
                         (exists ? Mix_GetError() : "no such file") + ")");
        }
    }
}

void AudioSystem::FreeFiles() {
    for (File& f : files_) {
        if (f.chunk) Mix_FreeChunk(f.chunk);
        f.chunk = nullptr;
        // Forgets the failure too, so the next Open tries the file again.
        f.failed = false;
    }
}

// --- effects ---

int AudioSystem::Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

int AudioSystem::PartCount(std::string_view name) const {
    return PartCount(Find(name));
}

int AudioSystem::PartCount(int sound) const {
    // Accepts any number, including the -1 that Find gives for an unknown name.
    if (sound < 0 || sound >= static_cast<int>(items_.size())) return 0;
    return static_cast<int>(items_[static_cast<size_t>(sound)].chunks.size());
}

void AudioSystem::WarnUnknown(std::string_view name) {
    // The set is kept when the sound folder changes, so a name is reported once in the life of the
    // system.
    if (warned_.find(name) != warned_.end()) return;
    warned_.emplace(name);
    Log::Warning("Audio: unknown sound \"" + std::string(name) + "\"; skipped");
}

void AudioSystem::Rewind(int sound) {
    if (sound >= 0 && sound < static_cast<int>(items_.size()))
        items_[static_cast<size_t>(sound)].nextPart = 0;
}

// Returns the current part and moves on, wrapping at the end: with three parts the plays give 0,
// 1, 2, 0. The item needs at least one part, which the manifest reader ensures, or the modulo
// would divide by zero.
int AudioSystem::NextPart(Item& item) {
    int part = item.nextPart;
    item.nextPart = (part + 1) % static_cast<int>(item.chunks.size());
    return part;
}

AudioSystem::Played AudioSystem::Play(std::string_view name, float volume) {
    int sound = Find(name);
    if (sound < 0) {
        WarnUnknown(name);
        return {};
    }
    return Play(sound, volume);
}

AudioSystem::Played AudioSystem::Play(int sound, float volume) {
    if (sound < 0 || sound >= static_cast<int>(items_.size())) return {};
    return PlayPart(sound, volume, 0.0f);
}

AudioSystem::Played AudioSystem::PlayAt(std::string_view name, Vector3 position, float volume) {
    int sound = Find(name);
    if (sound < 0) {
        WarnUnknown(name);
        return {};
    }
    return PlayAt(sound, position, volume);
}

AudioSystem::Played AudioSystem::PlayAt(int sound, Vector3 position, float volume) {
    if (sound < 0 || sound >= static_cast<int>(items_.size())) return {};
    // Only x and y count; a difference in depth changes neither loudness nor side.
    Vector3 d = position - ListenerPosition();
    float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // With the default range of 4 to 20, a sound 12 away gets 1 - 8/16 = 0.5.
    float gain = 1.0f;
    if (distance >= farDistance_)
        gain = 0.0f;
    else if (distance > nearDistance_)
        gain = 1.0f - (distance - nearDistance_) / (farDistance_ - nearDistance_);
    // The side follows x alone and stops at 0.6, so the far ear keeps some of the sound: 10 to the
    // right with a far distance of 20 gives 0.3.
    float pan = farDistance_ > 0.0f ? Mathf::Clamp(d.x / farDistance_, -1.0f, 1.0f) * 0.6f : 0.0f;
    return PlayPart(sound, volume * gain, pan);
}

// Shared end of the play calls; `sound` must already be checked. Each early return still reports
// the part taken, with channel -1 for not heard.
AudioSystem::Played AudioSystem::PlayPart(int sound, float gain, float pan) {
    Item& item = items_[static_cast<size_t>(sound)];
    // The turn is taken before anything can fail, so an inaudible play advances the parts just as
    // an audible one does.
    Played played{NextPart(item), -1};
    // Written as a negation so that a NaN gain is turned away along with zero and negative ones.
    if (!(gain > 0.0f)) return played;
    // Recorded ahead of the device and chunk checks, so a silent run records the same voices.
    int voice = RecordVoice(item, sound, played.part, item.volume * Mathf::Clamp01(gain), pan, false);
    if (!open_) return played;
    Mix_Chunk* chunk = files_[static_cast<size_t>(item.chunks[static_cast<size_t>(played.part)])].chunk;
    if (!chunk) return played;
    int ch = Mix_GroupAvailable(kEffectGroup);
    if (ch < 0) {
        // Every channel busy: the oldest sound gives way.
        ch = Mix_GroupOldest(kEffectGroup);
        if (ch < 0) return played;
        // The recorder must learn of the cut-off voice here, before the channel's entry, which
        // holds its number, is overwritten.
        Mix_HaltChannel(ch);
        if (recorder_) recorder_->End(channels_[static_cast<size_t>(ch)].voice, Now());
    }
    // The base leaves out the category volume, so ApplyVolume can recompute the result whenever a
    // category or the mute changes.
    channels_[static_cast<size_t>(ch)] =
        Channel{sound, item.category, item.volume * Mathf::Clamp01(gain), voice};
    ApplyVolume(ch);
    // The nearer side stays at full level and the other drops: pan 0.2 gives left 204 and right
    // 255, since 1.2 is clamped to 1.
    auto left = static_cast<Uint8>(std::lround(255.0f * Mathf::Clamp01(1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * Mathf::Clamp01(1.0f + pan)));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, chunk, item.loop ? -1 : 0) < 0) return played;
    played.channel = ch;
    return played;
}

// The recorder is told first, as its voices exist without a device. An unknown name is ignored
// without a log line.
void AudioSystem::Stop(std::string_view name) {
    int sound = Find(name);
    if (sound >= 0 && recorder_) recorder_->EndItem(sound, Now());
    if (sound < 0 || !open_) return;
    // Entries outlive their sounds, so Mix_Playing has to confirm that the channel is still busy.
    for (int ch = 1; ch < kChannels; ++ch)
        if (channels_[static_cast<size_t>(ch)].item == sound && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

void AudioSystem::StopAll() {
    if (recorder_) recorder_->EndEffects(Now());
    if (open_) Mix_HaltGroup(kEffectGroup);
}

// --- volumes ---

int AudioSystem::CategoryIndex(std::string_view name) {
    for (size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i].name == name) return static_cast<int>(i);
    categories_.push_back({std::string(name), 1.0f});
    return static_cast<int>(categories_.size() - 1);
}

void AudioSystem::SetCategoryVolume(std::string_view category, float volume) {
    int c = CategoryIndex(category);
    // NaN and infinity count as silence, since clamping alone would not settle a NaN.
    categories_[static_cast<size_t>(c)].volume = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f;
    if (recorder_) recorder_->SetCategoryVolume(c, categories_[static_cast<size_t>(c)].volume, Now());
    if (!open_) return;
    for (int ch = 1; ch < kChannels; ++ch)
        if (channels_[static_cast<size_t>(ch)].category == c && Mix_Playing(ch)) ApplyVolume(ch);
    ApplyMusicVolume();
}

float AudioSystem::CategoryVolume(std::string_view category) const {
    for (const Category& c : categories_)
        if (c.name == category) return c.volume;
    return 1.0f;
}

void AudioSystem::ApplyVolume(int channel) {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    // Base 0.5 in a category at 0.5 gives 0.25, which is mixer volume 32.
    float v = muted_ ? 0.0f : c.base * categories_[static_cast<size_t>(c.category)].volume;
    Mix_Volume(channel, ToMixerVolume(v));
}

void AudioSystem::ApplyMusicVolume() {
    // Also the guard for callers that change volumes or mutes while no music is set.
    if (!open_ || musicItem_ < 0) return;
    const Item& item = items_[static_cast<size_t>(musicItem_)];
    float v = muted_ || musicMuted_
                  ? 0.0f
                  : musicVolume_ * item.volume * categories_[static_cast<size_t>(item.category)].volume;
    Mix_Volume(kMusicChannel, ToMixerVolume(v));
}

// Category and base volumes are left untouched, so unmuting brings back the earlier levels,
// including changes made while muted.
void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    if (recorder_) recorder_->SetMuted(muted, Now());
    if (!open_) return;
    for (int ch = 1; ch < kChannels; ++ch)
        if (Mix_Playing(ch)) ApplyVolume(ch);
    ApplyMusicVolume();
}

void AudioSystem::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    if (recorder_) recorder_->SetMusicMuted(muted, Now());
    ApplyMusicVolume();
}

// --- music ---

double AudioSystem::Now() const {
    return world_ ? world_->time.realtime : 0.0;
}

// The music's clock: it stands still while the application is paused.
double AudioSystem::MusicNow() const {
    return pausedAt_ >= 0.0 ? pausedAt_ : Now();
}

void AudioSystem::PlayMusic(std::string_view name, float volume, float delay) {
    int sound = Find(name);
    if (sound < 0) {
        WarnUnknown(name);
        return;
    }
    // Must come before the new state is set, because it clears musicItem_ and the pending flag.
    StopMusic();
    musicItem_ = sound;
    musicVolume_ = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f;
    // A delay of 2 at time 10 gives a start at 12, and the music stays pending until Audio sees
    // that time. A negative or non-finite delay starts it at once.
    musicStart_ = MusicNow() + (std::isfinite(delay) && delay > 0.0f ? delay : 0.0f);
    musicPending_ = true;
    if (musicStart_ <= MusicNow()) StartMusic();
}

// Needs a valid musicItem_. State and recording are settled before the device checks, so the clock
// runs even when nothing can be heard.
void AudioSystem::StartMusic() {
    musicPending_ = false;
    Item& item = items_[static_cast<size_t>(musicItem_)];
    int part = NextPart(item);
    // Counted from the planned start, not from the frame that noticed it: start 12 and length 30
    // end at 42 even if Audio was called at 12.01.
    musicEnd_ = item.loop ? kForever : musicStart_ + item.durations[static_cast<size_t>(part)];
    RecordVoice(item, musicItem_, part, musicVolume_ * item.volume, 0.0f, true);
    if (!open_) return;
    Mix_Chunk* chunk = files_[static_cast<size_t>(item.chunks[static_cast<size_t>(part)])].chunk;
    if (!chunk) return;
    ApplyMusicVolume();
    Mix_PlayChannel(kMusicChannel, chunk, item.loop ? -1 : 0);
}

void AudioSystem::StopMusic() {
    if (recorder_ && musicItem_ >= 0) recorder_->EndMusic(Now());
    if (open_) Mix_HaltChannel(kMusicChannel);
    musicItem_ = -1;
    musicPending_ = false;
}

bool AudioSystem::IsMusicPlaying() const {
    return musicItem_ >= 0 && !musicPending_ && MusicNow() < musicEnd_;
}

bool AudioSystem::IsMusicPlaying(std::string_view name) const {
    return IsMusicPlaying() && items_[static_cast<size_t>(musicItem_)].name == name;
}

const std::string& AudioSystem::music() const {
    static const std::string none;
    // Unlike IsMusicPlaying, this also reports music that still waits for its start.
    if (musicItem_ < 0 || (!musicPending_ && MusicNow() >= musicEnd_)) return none;
    return items_[static_cast<size_t>(musicItem_)].name;
}

void AudioSystem::Audio() {
    // While paused nothing may start or end, as the planned times have not been shifted yet.
    if (musicItem_ < 0 || pausedAt_ >= 0.0) return;
    double now = Now();
    if (musicPending_ && now >= musicStart_)
        StartMusic();
    else if (!musicPending_ && now >= musicEnd_)
        musicItem_ = -1;
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (paused) {
        // A repeated pause keeps the first moment; moving it would lose the time already spent
        // paused.
        if (pausedAt_ >= 0.0) return;
        pausedAt_ = Now();
        if (recorder_) recorder_->Pause(Now());
        if (open_) Mix_Pause(-1);
    } else {
        if (pausedAt_ < 0.0) return;
        // The music's clock stood still while the application was away.
        double away = Now() - pausedAt_;
        // Paused at 20 and resumed at 50, an end planned for 42 becomes 72, leaving the same 22
        // seconds to play.
        musicStart_ += away;
        musicEnd_ += away;
        pausedAt_ = -1.0;
        if (recorder_) recorder_->Resume(Now());
        if (open_) Mix_Resume(-1);
    }
}

// --- listener ---

void AudioSystem::SetListener(SceneObject* listener) {
    listener_ = listener;
}

void AudioSystem::SetListenerPosition(Vector3 position) {
    // ListenerPosition prefers the object, so the point takes effect only once the reference is
    // dropped.
    listener_.Reset();
    listenerPosition_ = position;
}

void AudioSystem::SetDistanceRange(float nearDistance, float farDistance) {
    nearDistance_ = std::max(0.0f, nearDistance);
    // Keeps far above near, so that PlayAt does not divide by zero: near 10 and far 5 become 10
    // and 10.001.
    farDistance_ = std::max(nearDistance_ + 0.001f, farDistance);
}

Vector3 AudioSystem::ListenerPosition() const {
    if (SceneObject* o = listener_.Get()) return o->transform.Position();
    return listenerPosition_;
}

}  // namespace engine

namespace engine {

// --- recording ---

void AudioSystem::StartRecording() {
    recorder_ = std::make_unique<AudioRecorder>(Now());
    // A new recorder knows nothing of the current state, so volumes and mutes are handed over as
    // its starting point.
    for (size_t c = 0; c < categories_.size(); ++c)
        recorder_->SetCategoryVolume(static_cast<int>(c), categories_[c].volume, Now());
    if (muted_) recorder_->SetMuted(true, Now());
    if (musicMuted_) recorder_->SetMusicMuted(true, Now());
    // These indexes belong to the previous recorder; RecordVoice registers a file again at its
    // first play.
    for (File& f : files_) f.recorded = -1;
}

// Returns the recorder's number for the voice, which PlayPart keeps with the channel to end it
// later, or -1 when not recording.
int AudioSystem::RecordVoice(const Item& item, int sound, int part, float gain, float pan, bool music) {
    if (!recorder_) return -1;
    File& f = files_[static_cast<size_t>(item.chunks[static_cast<size_t>(part)])];
    if (f.recorded < 0) f.recorded = recorder_->File(folder_ / f.name);
    return recorder_->Begin(f.recorded, sound, item.category, gain, pan, item.loop, music, Now());
}

bool AudioSystem::WriteRecording(const std::filesystem::path& file, std::string& error) {
    if (!recorder_) return error = "nothing was recorded", false;
    std::vector<std::string> problems;
    bool ok = recorder_->Write(file, Now(), error, problems);
    for (const std::string& p : problems) Log::Warning("Audio: recording: " + p);
    return ok;
}

}  // namespace engine
