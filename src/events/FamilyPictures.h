#pragma once
// Small pictures of the 16 General MIDI instrument families, drawn by the
// program: piano, vibraphone, organ, guitar, bass, violin, violins,
// trumpet, saxophone, flute, synth lead, synth pad, synth effects, sitar,
// drums, sound effects.
#include <QIcon>

QIcon FamilyPicture(int family);
