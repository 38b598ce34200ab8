#pragma once

#include <optional>
#include <string>

// How long the sound of a WAV file at path lasts, in seconds, read from its header: the frames of
// its data chunk at its sample rate. PCM, floating point, A-law and mu-law, also in the extensible
// form. nullopt for any other file or a header that does not add up; a data chunk longer than the
// file (a recording that was cut off, or one written to a pipe) counts what the file holds.
std::optional<double> WaveDuration(const std::string& path);
