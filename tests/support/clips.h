#pragma once

#include <QString>
#include <vector>

// Small media files made with the ffmpeg command-line tool for a test:
// a moving test picture and a steady sine tone, in a temporary folder that
// lives as long as the test program.
QString MakeToneClip(const QString& name, double seconds, int toneHz = 440, const QString& extraArgs = QString());

// Frequency of a steady tone in interleaved stereo samples (left channel),
// by counting rising zero crossings with sub-sample interpolation.
double ToneFrequency(const std::vector<float>& interleaved, int sampleRate);
