#pragma once
// Small pictures of the 16 General MIDI instrument families, drawn by the
// program: piano, vibraphone, organ, guitar, bass, violin, violins,
// trumpet, saxophone, flute, synth lead, synth pad, synth effects, sitar,
// drums, sound effects; and the pickers' find picture.
#include <QIcon>

QIcon FamilyPicture(int family);
// The find button's picture: a magnifying glass.
QIcon FindPicture();
