/*
 * Offers the engine-wide volume and pause state as a component; it stores neither, so all
 * listeners read and change the same values.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(AudioListener)

float AudioListener::volume() {
    return Audio::MasterVolume();
}
void AudioListener::SetVolume(float value) {
    Audio::SetMasterVolume(value);
}
bool AudioListener::pause() {
    return Audio::SourcesPaused();
}
void AudioListener::SetPause(bool value) {
    Audio::SetSourcesPaused(value);
}

}  // namespace eng
